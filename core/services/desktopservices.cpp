/*
 * Builds the texts and default answers that the desktop layer shares: dialog filters, box titles
 * and version strings. message() and input() settle the title from app() and then hand over to the
 * subclass's showMessage() and showInput().
 */
#include "core/services/desktopservices.h"

#include "core/translate.h"

namespace sorvel {

std::string PlayListFilter() {
  return text::Tr("DesktopServices", "プレイリスト (*.m3u;*.m3u8);;その他 (*.*)");
}

std::string PlayListSaveFilter() {
  return text::Tr("DesktopServices", "プレイリスト (*.m3u);;その他 (*.*)");
}

MsgResult DesktopServices::message(const std::string& text, MsgIcon icon, MsgButtons buttons,
                                   const std::string& title) {
  // An override sees an empty title only when app().title is itself empty.
  return showMessage(text, icon, buttons, title.empty() ? app().title : title);
}

std::string DesktopServices::input(const std::string& prompt, const std::string& title,
                                   const std::string& answer) {
  return showInput(prompt, title.empty() ? app().title : title, answer);
}

bool DesktopServices::hasProgramFor(const std::string& /*path*/) {
  return true;
}

std::string DesktopServices::programNameFor(const std::string& /*path*/) {
  return {};
}

std::string VersionNumber(const AppFacts& app) {
  // The parts are plain decimals without padding: 3, 0 and 12 give "3.0.12".
  return std::to_string(app.major) + "." + std::to_string(app.minor) + "." +
         std::to_string(app.revision);
}

std::string VersionTitle(const AppFacts& app) {
  return app.productName + " Ver." + VersionNumber(app);
}

}  // namespace sorvel
