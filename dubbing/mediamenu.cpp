/*
 * Fills a submenu with mutually exclusive checkable items, one per entry of medium::Media(). Each
 * item stores its medium's key, which show() compares to find the item to check.
 */
#include "dubbing/mediamenu.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include <utility>

#include "desktop/qtext.h"

namespace sorvel::dubbing {

MediaMenu::MediaMenu(QMenu& parent, const std::function<void(const medium::Medium&)>& chosen) {
  QMenu* menu = parent.addMenu(QCoreApplication::translate("MediaMenu", "録音メディア"));
  menu->setObjectName(QStringLiteral("MenuMedia"));
  m_group = new QActionGroup(menu);
  m_group->setExclusive(true);
  // Each handler below keeps a reference to its entry, so the entries must outlive the menu.
  for (const medium::Medium& m : medium::Media()) {
    QAction* item = menu->addAction(ui::FromUtf8(medium::MediumLabel(m)));
    item->setObjectName(QStringLiteral("MenuMedia_") +
                        QString::fromLatin1(m.key.data(), int(m.key.size())));
    item->setCheckable(true);
    item->setData(QString::fromLatin1(m.key.data(), int(m.key.size())));
    m_group->addAction(item);
    // triggered, not toggled: only the user's pick is a choice to store.
    QObject::connect(item, &QAction::triggered, menu, [&m, chosen] { chosen(m); });
  }
  // The first medium starts checked, so the list must not be empty; setChecked() emits no
  // triggered, so `chosen` stays quiet.
  show(medium::Media().front());
}

// The exclusive group unchecks the previous item; an unknown key leaves the check mark where it
// was.
void MediaMenu::show(const medium::Medium& medium) {
  const QString key = QString::fromLatin1(medium.key.data(), int(medium.key.size()));
  for (QAction* item : m_group->actions()) {
    if (item->data().toString() == key) item->setChecked(true);
  }
}

}  // namespace sorvel::dubbing
