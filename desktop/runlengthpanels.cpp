/*
 * Turns the list's paths, the chosen medium and the song lengths into the status bar's run texts.
 * A new list, a new medium or newly arrived lengths each end in refresh(). That plans the whole
 * run again, as no plan is kept.
 */
#include "desktop/runlengthpanels.h"

#include <utility>

#include "desktop/qtext.h"
#include "desktop/statusbar.h"

namespace sorvel::ui {

RunLengthPanels::RunLengthPanels(SongCountStatusBar& bar, SongInfo& info,
                                 std::function<medium::Gaps()> gaps)
    : m_bar(bar), m_info(info), m_gaps(std::move(gaps)), m_medium(&medium::MediumByKey("none")) {
  m_info.addListener(this);
  refresh();
}

RunLengthPanels::~RunLengthPanels() {
  // `info` has to outlive this object for this call.
  m_info.removeListener(this);
}

void RunLengthPanels::setPlayList(const PlayList& list) {
  m_paths.clear();
  for (int k = 0; k < list.count(); ++k) m_paths.push_back(list.path(k));
  refresh();
}

void RunLengthPanels::setMedium(const medium::Medium& medium) {
  // Only the address is kept, so the medium must outlive its use here.
  m_medium = &medium;
  refresh();
}

std::vector<medium::Song> RunLengthPanels::songs() const {
  return medium::SongsOf(m_paths, m_info);
}

medium::RunPlan RunLengthPanels::plan() const {
  return medium::PlanRun(songs(), m_gaps(), *m_medium);
}

void RunLengthPanels::refresh() {
  const medium::RunPlan p = plan();
  m_bar.setRunTexts(FromUtf8(medium::TotalText(p)), FromUtf8(medium::RemainingText(p)), !p.fits());
}

SongInfo& NoSongInfo() {
  struct None : SongInfo {
    SongLength length(const std::string&) override { return SongLength::NotReadable(); }
  };
  static None none;
  return none;
}

}  // namespace sorvel::ui
