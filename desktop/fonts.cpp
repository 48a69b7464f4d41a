#include "desktop/fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

namespace sorvel::ui {

namespace {

QStringList JapaneseFaces() {
  return {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP"),
          QStringLiteral("IPAPGothic"),       QStringLiteral("IPAexGothic"),
          QStringLiteral("VL PGothic"),       QStringLiteral("TakaoPGothic")};
}

// The name the font list gives a Japanese face under a Japanese locale.
QString JapaneseName(const QString& face) {
  // A face without an entry gives a null string, which the caller tests before looking it up.
  static const QHash<QString, QString> names{
      {QStringLiteral("VL PGothic"), QStringLiteral("VL Pゴシック")},
      {QStringLiteral("IPAexGothic"), QStringLiteral("IPAexゴシック")},
      {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")},
      {QStringLiteral("TakaoPGothic"), QStringLiteral("Takao Pゴシック")}};
  return names.value(face);
}

bool IsJapaneseFace(const QString& face) {
  // "ＭＳ Ｐゴシック", "ＭＳ ゴシック", "MS UI Gothic", "ＭＳ 明朝", "メイリオ" ...
  for (const QChar c : face) {
    // Kana, kanji and the full-width letters all lie at or above U+3000: the full-width M that
    // starts "ＭＳ 明朝" is U+FF2D, so its first character decides.
    if (c.unicode() >= 0x3000) return true;
  }
  return face.startsWith(QStringLiteral("MS "), Qt::CaseInsensitive);
}

}  // namespace

QFont FaceFont(const QString& face, qreal pointSize, bool bold, bool italic) {
  QStringList families{face};
  QFont::StyleHint hint = QFont::SansSerif;
  if (face.compare(QStringLiteral("Script"), Qt::CaseInsensitive) == 0) {
    families << QStringLiteral("URW Chancery L") << QStringLiteral("Z003")
             << QStringLiteral("TeX Gyre Chorus") << QStringLiteral("Comic Neue");
    hint = QFont::Cursive;
  } else if (face.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0) {
    families << QStringLiteral("Liberation Sans") << QStringLiteral("Arimo")
             << QStringLiteral("Nimbus Sans") << QStringLiteral("Helvetica")
             << QStringLiteral("DejaVu Sans");
  } else if (!IsJapaneseFace(face)) {
    families << QStringLiteral("DejaVu Sans");
  }
  families << JapaneseFaces();
  families.removeDuplicates();
  // Only faces this machine has: each missing one is a fruitless look-up at
  // every text the font draws, the asked-for face first where it exists. The
  // font list names a face that several foundries provide with its foundry
  // ("Z003 [urw]"), so a family is looked up by its bare name too.
  static const QHash<QString, QStringList> installed = [] {
    QHash<QString, QStringList> byName;
    for (const QString& listed : QFontDatabase::families()) {
      const qsizetype foundry = listed.indexOf(QStringLiteral(" ["));
      const QString bare = foundry < 0 ? listed : listed.left(foundry);
      if (foundry < 0)
        byName[bare].prepend(listed);
      else
        byName[bare].append(listed);
    }
    return byName;
  }();
  QStringList present;
  for (const QString& family : families) {
    present << installed.value(family).mid(0, 1);
    const QString japanese = JapaneseName(family);
    if (!japanese.isEmpty()) present << installed.value(japanese).mid(0, 1);
  }
  if (!present.isEmpty()) families = present;

  QFont font;
  font.setFamilies(families);
  font.setStyleHint(hint);
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

QFont GothicFont(qreal pointSize) {
  return FaceFont(QStringLiteral("ＭＳ Ｐゴシック"), pointSize);
}

QFont ScriptFont(qreal pointSize, bool bold) {
  return FaceFont(QStringLiteral("Script"), pointSize, bold);
}

QFont ArialFont(qreal pointSize, bool italic) {
  return FaceFont(QStringLiteral("Arial"), pointSize, false, italic);
}

}  // namespace sorvel::ui
