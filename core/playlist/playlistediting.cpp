/*
 * Carries out the user's edits on the host's PlayList and reports them through the host's
 * callbacks. roomForAnother and lineCanName show an error box and return false when a song cannot
 * be added; append makes neither check, so callers ask both first. beforeRemove and joinsChanged
 * may be unset, but songCountChanged is called untested and must be set.
 */
#include "core/playlist/playlistediting.h"

#include "core/playlist/m3uformat.h"
#include "core/translate.h"

namespace sorvel {

bool PlayListEditing::roomForAnother() {
  if (!m_host.playList.full()) return true;
  m_host.desktop.message(text::Tr("PlayListEditing", "どあほ。そんなにはいるわけねぇだろ"),
                         MsgIcon::Error, MsgButtons::Ok,
                         text::Tr("PlayListEditing", "えらーだっつーの"));
  return false;
}

bool PlayListEditing::lineCanName(const std::string& path) {
  if (!HasLineBreak(path)) return true;
  m_host.desktop.message(
      text::Fill(text::Tr("PlayListEditing",
                          "ファイル名に改行を含む曲は、プレイリストに追加できません。\r\n%1"),
                 {VisibleLineBreaks(path)}),
      MsgIcon::Error, MsgButtons::Ok);
  return false;
}

void PlayListEditing::append(const std::string& path) {
  m_host.playList.AppendEntry(path);
  m_host.songCountChanged();
}

void PlayListEditing::removeSelected() {
  PlayList& list = m_host.playList;
  if (list.selected() >= 0) {
    // Called while the entry is still in the list, as its path cannot be looked up afterwards.
    if (m_host.beforeRemove) m_host.beforeRemove(list.path(list.selected()));
    list.RemoveSelectedEntry();
  }
  m_host.songCountChanged();
}

void PlayListEditing::moveEarlier() {
  m_host.playList.MoveSelectedEarlier();
  // Called even when nothing moved, for instance with the first song selected.
  if (m_host.joinsChanged) m_host.joinsChanged();
}

void PlayListEditing::moveLater() {
  m_host.playList.MoveSelectedLater();
  if (m_host.joinsChanged) m_host.joinsChanged();
}

void PlayListEditing::moveTo(int from, int to) {
  PlayList& list = m_host.playList;
  // The range check also guarantees that the loops below end: a move stops at either end of the
  // list, so a target outside it would never be reached.
  if (from < 0 || from >= list.count() || to < 0 || to >= list.count() || from == to) return;
  // Moving by single steps keeps the other songs in order and lets PlayList handle numbers and
  // joins. From 0 to 2, a, b, c becomes b, a, c and then b, c, a, with a still selected.
  list.select(from);
  while (list.selected() > to) list.MoveSelectedEarlier();
  while (list.selected() < to) list.MoveSelectedLater();
  if (m_host.joinsChanged) m_host.joinsChanged();
}

void PlayListEditing::setJoinedToNext(int position, bool joined) {
  const bool before = m_host.playList.joinedToNext(position);
  m_host.playList.setJoinedToNext(position, joined);
  // Compares the stored flag rather than the argument, because PlayList ignores a join on the last
  // entry or outside the list.
  if (m_host.playList.joinedToNext(position) != before && m_host.joinsChanged) {
    m_host.joinsChanged();
  }
}

bool PlayListEditing::clear(const ClearQuestion& question) {
  PlayList& list = m_host.playList;
  if (list.empty()) return false;
  if (m_host.desktop.message(question.text, MsgIcon::Question, question.buttons, question.title) !=
      question.goAhead) {
    return false;
  }
  // One by one from the top, so that every entry passes beforeRemove.
  if (m_host.beforeRemove) {
    while (!list.empty()) {
      // Needed on each round, as removing the first entry leaves nothing selected.
      list.select(0);
      m_host.beforeRemove(list.path(0));
      list.RemoveSelectedEntry();
    }
  }
  // Does the whole clearing when beforeRemove is unset. After the loop the list is already empty,
  // and this notifies nobody.
  list.ClearPlayList();
  m_host.songCountChanged();
  return true;
}

int PlayListEditing::entriesNaming(const std::string& path) const {
  int count = 0;
  // Each exact match adds 1, so the same song entered twice counts as 2.
  for (int i = 0; i < m_host.playList.count(); ++i) count += m_host.playList.path(i) == path;
  return count;
}

}  // namespace sorvel
