#pragma once

#include <QIcon>
#include <QString>

// The pictures of toolbars, picture buttons and windows. A name gives the
// desktop icon theme's picture when the theme has one, and otherwise a
// picture of our own, so every name always gives a picture.
//
// Names: "new", "open", "save", "print", "add", "remove", "up", "down",
// "about", "desktop", "folder", "folder-open", "temp", "play", "clear",
// "refresh", "drive"; the image list keys of the toolbars ("NewIcon",
// "OpenIcon", "SaveIcon", "PrintIcon", "AddIcon", "DelIcon", "UpIcon",
// "DownIcon", "MyIcon", "PropertyIcon", "DesktopIcon") stand for the same
// pictures. "sorvel3" and "sorvel2" are the programs' own icons and "link" the
// mark of a song joined to the next (never themed).
// An unknown name gives the null icon.
namespace sorvel::ui {

QIcon Picture(const QString& name);

// Only our own picture, never the theme's (for places that must look the same
// on every desktop, and for tests).
QIcon OwnPicture(const QString& name);

// Every name above that Picture() knows, in the short form.
QStringList PictureNames();

}  // namespace sorvel::ui
