#pragma once

#include <QFont>
#include <QString>

// Fonts asked for by their Windows face names, with fallbacks that exist on a
// Linux desktop. Every family list ends in Japanese faces, so Japanese text
// always has glyphs, whatever face is asked for.
namespace sorvel::ui {

// `face` first, then the fallbacks that suit it: Japanese gothic faces for
// "ＭＳ Ｐゴシック" and its kin, a calligraphic face for "Script", metric
// equivalents for "Arial"; an unknown face falls back to the sans-serif ones.
QFont FaceFont(const QString& face, qreal pointSize, bool bold = false, bool italic = false);

// The common cases.
QFont GothicFont(qreal pointSize);                      // "ＭＳ Ｐゴシック"
QFont ScriptFont(qreal pointSize, bool bold = false);   // "Script"
QFont ArialFont(qreal pointSize, bool italic = false);  // "Arial"

}  // namespace sorvel::ui
