/*
 * Offers the gap between songs as a group of exclusive check items, a few presets and one that
 * asks for a number. It stores no gap itself: the current one is read through m_current and a pick
 * is handed to m_chosen, whose owner must have stored it by the time show() reads it back.
 */
#include "dubbing/gapmenu.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include <utility>

#include "core/gap.h"
#include "desktop/qtext.h"

namespace sorvel::dubbing {

namespace {

struct Preset {
  int milliseconds;
  const char* label;
};

// What the recorders need to hear to mark a track, shortest first.
constexpr Preset kPresets[] = {
    {2000, QT_TRANSLATE_NOOP("GapMenu", "2 秒 (MD・CD-R)")},
    {3000, QT_TRANSLATE_NOOP("GapMenu", "3 秒 (DAT)")},
    {4000, QT_TRANSLATE_NOOP("GapMenu", "4 秒 (カセット)")},
    {kDefaultGapMilliseconds, QT_TRANSLATE_NOOP("GapMenu", "5 秒 (標準)")},
};

}  // namespace

GapMenu::GapMenu(QMenu& parent, DesktopServices& desktop, std::function<int()> current,
                 std::function<void(int)> chosen)
    : m_desktop(desktop), m_current(std::move(current)), m_chosen(std::move(chosen)) {
  QMenu* menu = parent.addMenu(QCoreApplication::translate("GapMenu", "曲間の長さ"));
  menu->setObjectName(QStringLiteral("MenuGap"));
  m_group = new QActionGroup(menu);
  m_group->setExclusive(true);
  for (const Preset& preset : kPresets) {
    QAction* item = menu->addAction(QCoreApplication::translate("GapMenu", preset.label));
    item->setObjectName(QStringLiteral("MenuGap_") + QString::number(preset.milliseconds));
    item->setCheckable(true);
    item->setData(preset.milliseconds);
    m_group->addAction(item);
    const int ms = preset.milliseconds;
    // Tied to `menu` but using `this`, so the GapMenu must live as long as the menu can be
    // clicked.
    QObject::connect(item, &QAction::triggered, menu, [this, ms] { m_chosen(ms); });
  }
  m_other = menu->addAction(QCoreApplication::translate("GapMenu", "その他..."));
  m_other->setObjectName(QStringLiteral("MenuGap_other"));
  m_other->setCheckable(true);
  m_group->addAction(m_other);
  QObject::connect(m_other, &QAction::triggered, menu, [this] { askOther(); });
  show(m_current());
}

// setChecked() does not emit triggered(), which is why m_chosen stays out of this. 3000 checks the
// preset with that value; 2500 matches none and falls through to m_other.
void GapMenu::show(int gapMs) {
  for (QAction* item : m_group->actions()) {
    if (item != m_other && item->data().toInt() == gapMs) {
      item->setChecked(true);
      return;
    }
  }
  m_other->setChecked(true);
}

void GapMenu::askOther() {
  // Read once, so each retry offers the gap in force again, not the rejected answer.
  const int before = m_current();
  for (;;) {
    const std::string answer =
        m_desktop.input(ui::ToUtf8(QCoreApplication::translate(
                            "GapMenu", "曲間の長さを秒で入力してください (0.5〜30)")),
                        "Sorvel", GapSecondsText(before));
    if (answer.empty()) break;  // cancelled: the gap stays
    // An answer that gives no gap leads to the error box and another round; only a valid or empty
    // one ends the loop.
    if (const std::optional<int> ms = GapFromSecondsText(answer)) {
      m_chosen(*ms);
      break;
    }
    m_desktop.message(ui::ToUtf8(QCoreApplication::translate(
                          "GapMenu", "0.5 から 30 までの秒数を入力してください。")),
                      MsgIcon::Error, MsgButtons::Ok, "Sorvel");
  }
  // The click checked "その他..." whatever came of it.
  show(m_current());
}

}  // namespace sorvel::dubbing
