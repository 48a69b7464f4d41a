#include "desktop/pictures.h"

#include <QHash>
#include <QStringList>

// Resources of a static library are linked in only when something refers to
// them; this does, once, outside any namespace as Qt requires.
static void InitPictureResources() {
  Q_INIT_RESOURCE(pictures);
}

namespace sorvel::ui {

namespace {

struct PictureInfo {
  const char* name;
  const char* themeName;  // nullptr: ours only
};

constexpr PictureInfo kPictures[] = {
    {"new", "document-new"},
    {"open", "document-open"},
    {"save", "document-save"},
    {"print", "document-print"},
    {"add", "list-add"},
    {"remove", "list-remove"},
    {"up", "go-up"},
    {"down", "go-down"},
    {"about", "help-about"},
    {"desktop", "user-desktop"},
    {"folder", "folder"},
    {"folder-open", "folder-open"},
    {"temp", "document-properties"},
    {"play", "media-playback-start"},
    {"clear", "edit-clear"},
    {"refresh", "view-refresh"},
    {"drive", "drive-harddisk"},
    {"link", nullptr},  // drawn for the play list's colours, so never themed
    {"sorvel3", nullptr},
    {"sorvel2", nullptr},
};

const QHash<QString, QString>& KeyAliases() {
  static const QHash<QString, QString> aliases = {
      {QStringLiteral("NewIcon"), QStringLiteral("new")},
      {QStringLiteral("OpenIcon"), QStringLiteral("open")},
      {QStringLiteral("SaveIcon"), QStringLiteral("save")},
      {QStringLiteral("PrintIcon"), QStringLiteral("print")},
      {QStringLiteral("AddIcon"), QStringLiteral("add")},
      {QStringLiteral("DelIcon"), QStringLiteral("remove")},
      {QStringLiteral("UpIcon"), QStringLiteral("up")},
      {QStringLiteral("DownIcon"), QStringLiteral("down")},
      {QStringLiteral("MyIcon"), QStringLiteral("about")},
      {QStringLiteral("PropertyIcon"), QStringLiteral("temp")},
      {QStringLiteral("DesktopIcon"), QStringLiteral("desktop")},
  };
  return aliases;
}

// The result points into the constant table, so it stays valid for the whole run; nullptr means an
// unknown name. "DelIcon" becomes "remove" and finds that row, while "remove" itself has no alias
// and passes through unchanged.
const PictureInfo* Find(const QString& name) {
  const QString shortName = KeyAliases().value(name, name);
  for (const PictureInfo& info : kPictures) {
    if (shortName == QLatin1String(info.name)) return &info;
  }
  return nullptr;
}

QIcon Own(const PictureInfo& info) {
  // The comma expression is there to run the registration as a static's initialiser, hence once
  // only and before the first resource path is used.
  static const bool ready = (InitPictureResources(), true);
  (void)ready;
  // "save" gives ":/sorvel/pictures/save.svg".
  return QIcon(QStringLiteral(":/sorvel/pictures/%1.svg").arg(QLatin1String(info.name)));
}

// Without a desktop theme Qt would search the bare "hicolor" folders, which
// hold no action pictures: a slow search that finds nothing.
bool DesktopHasIconTheme() {
  // Asked at each call and not cached, so a theme set later is taken into account.
  const QString theme = QIcon::themeName();
  return !theme.isEmpty() && theme != QLatin1String("hicolor");
}

}  // namespace

QIcon Picture(const QString& name) {
  const PictureInfo* info = Find(name);
  if (info == nullptr) return {};
  if (info->themeName == nullptr || !DesktopHasIconTheme()) return Own(*info);
  // The second argument is what Qt returns when the theme lacks the picture.
  return QIcon::fromTheme(QLatin1String(info->themeName), Own(*info));
}

QIcon OwnPicture(const QString& name) {
  const PictureInfo* info = Find(name);
  return info == nullptr ? QIcon() : Own(*info);
}

QStringList PictureNames() {
  QStringList names;
  // Short names only; the aliases are left out, so no picture is listed twice.
  for (const PictureInfo& info : kPictures) names.append(QLatin1String(info.name));
  return names;
}

}  // namespace sorvel::ui
