/*
 * Lays out eight songs as cassette, MD, CD and track-mark sheets, turns each sheet into PDF bytes
 * and has Poppler's command-line tools judge the saved file. The table row picks the layout, and
 * from it follow the song list, the page size in millimetres and the texts to look for. LayOut()
 * comes first, its sheet goes to SheetPdf(), and the bytes are written to a temporary folder where
 * the tools can open them. A tool that fails gives an empty text, which fails the next check.
 */
#include "desktop/print/sheetpainter.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/print/cardlayout.h"
#include "core/print/tracklist.h"

using sorvel::print::Layout;
using sorvel::print::Side;
using sorvel::print::Song;

// Lets the test table hold a Layout in a QVariant; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Layout)

namespace {

// Japanese and Latin titles short enough for the MD label; 山 and 長 share
// their glyphs with radicals in some faces, and must still come back as
// themselves.
const char* const kTitles[] = {
    "森山直太朗 - さくら", "Beatles - Let It Be", "長渕剛 - 乾杯", "Aimer - 蝶々結び",
    "スピッツ - 空",       "中島みゆき - 糸",     "Queen - Radio", "宇多田 - Flavor",
};

// Song 3 has no length, so the card layouts are tried with an unknown one too. The others last 200
// s plus their number in seconds: song 1 is 201 s, printed as 3:21. With sides asked for, 1 to 4
// go on side A and 5 to 8 on side B.
std::vector<Song> Songs(bool sides) {
  std::vector<Song> songs;
  int number = 0;
  for (const char* title : kTitles) {
    ++number;
    Song song{number, title, number == 3 ? std::optional<std::int64_t>() : 200'000 + 1000 * number,
              {},     {},    false};
    if (sides) song.side = number <= 4 ? Side::A : Side::B;
    songs.push_back(song);
  }
  return songs;
}

// The same songs, every length known, 03 joined to 04 and 04 to 05.
std::vector<Song> MarkedSongs() {
  std::vector<Song> songs = Songs(false);
  // Song 3 starts at 6:53 (3:26 + 202 s + 5 s), and its 203 s run without a gap into song 4 at
  // 10:16.
  songs[2].lengthMs = 203'000;
  sorvel::Transitions transitions;
  // Entries count from 0, so 2 and 3 stand for songs 3 and 4; the list may be shorter than the
  // songs.
  transitions.joinedToNext = {false, false, true, true};
  sorvel::print::SetStarts(songs, transitions);
  return songs;
}

// Gives the tool's standard output, or an empty text if it does not start, takes over 30 s or
// exits with a code other than 0.
QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

class SheetPdfTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    for (const char* tool : {"pdftotext", "pdfinfo", "pdffonts"}) {
      if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
        QFAIL(qPrintable(QStringLiteral("%1 is missing: scripts/setup.sh installs poppler-utils")
                             .arg(QString::fromLatin1(tool))));
      }
    }
  }

  void everyLayoutAtItsSizeWithEveryTitleInOrder_data() {
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<double>("widthMm");  // the pieces and the margin round them
    QTest::addColumn<double>("heightMm");
    QTest::addColumn<QStringList>("texts");  // besides the titles
    const QStringList card{QStringLiteral("3:21"), QStringLiteral("全8曲")};
    QTest::newRow("cassette J-card") << Layout::Cassette << 102.5 << 111.0 << card;
    QTest::newRow("MD label") << Layout::MiniDisc << 78.0 << 71.0 << card;
    QTest::newRow("CD insert") << Layout::CompactDisc << 130.0 << 130.0 << card;
    // 3:21 + 5 s: the second song's start; 04 starts as 03 ends.
    QTest::newRow("track marks") << Layout::TrackMarks << 190.0 << 260.0
                                 << QStringList{QStringLiteral("0:00:00.00"),
                                                QStringLiteral("0:03:26.00"),
                                                QStringLiteral("0:10:16.00"),
                                                QStringLiteral("つないだ曲: 03→04, 04→05")};
  }
  void everyLayoutAtItsSizeWithEveryTitleInOrder() {
    QFETCH(Layout, layout);
    QFETCH(double, widthMm);
    QFETCH(double, heightMm);
    QFETCH(QStringList, texts);
    const std::vector<Song> songs =
        layout == Layout::TrackMarks ? MarkedSongs() : Songs(layout == Layout::Cassette);
    const auto sheet =
        sorvel::print::LayOut(songs, layout, "夏のドライブ 2026", sorvel::ui::PrintMeasure());
    QVERIFY2(sorvel::print::FitMessage(sheet).empty(), sorvel::print::FitMessage(sheet).c_str());
    const QByteArray pdf = sorvel::ui::SheetPdf(sheet, QStringLiteral("夏のドライブ"));
    QVERIFY(pdf.startsWith("%PDF-"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("list.pdf"));
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(pdf), pdf.size());
    // Closed before the tools run, so that no bytes are still in the write buffer when they read
    // the file.
    file.close();

    const QString info = Run(QStringLiteral("pdfinfo"), {name});
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    QCOMPARE(info.count(QStringLiteral("Pages:")), 1);
    // The newline after the 1 keeps 10 or 12 pages from passing.
    QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    // A PDF point is 1/72 inch, so 102.5 mm is about 290.55 pts. Rounding to a whole point moves a
    // side by less than 0.18 mm, within the 0.3 mm allowed.
    const double mm = 25.4 / 72;
    QVERIFY2(std::abs(size.captured(1).toDouble() * mm - widthMm) < 0.3, qPrintable(info));
    QVERIFY2(std::abs(size.captured(2).toDouble() * mm - heightMm) < 0.3, qPrintable(info));

    // Every font is embedded, so the Japanese shows on a machine without it.
    const QStringList fonts =
        Run(QStringLiteral("pdffonts"), {name}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(fonts.size() > 2);
    // Two heading lines are skipped. The embedded column is counted from the end, since a font
    // type such as CID TrueType holds a space: emb, sub, uni and the two numbers of the object ID
    // follow in that order.
    for (const QString& line : fonts.mid(2)) {
      const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      QVERIFY2(columns.size() >= 5 && columns[columns.size() - 5] == QStringLiteral("yes"),
               qPrintable(line));
    }

    const QString text = Run(QStringLiteral("pdftotext"), {name, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("夏のドライブ 2026")), qPrintable(text));
    qsizetype at = 0;
    for (const char* title : kTitles) {
      const qsizetype found = text.indexOf(QString::fromUtf8(title), at);
      QVERIFY2(found >= 0, qPrintable(QString::fromUtf8(title) + QStringLiteral(" in\n") + text));
      // The next search starts behind this hit, so a title out of order is not found.
      at = found + 1;
    }
    for (const QString& expected : texts) {
      QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in\n") + text));
    }
  }
};

QTEST_MAIN(SheetPdfTest)
#include "sheetpdf_test.moc"
