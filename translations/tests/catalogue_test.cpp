// Each catalogue gives every text a finished translation that keeps the
// text's %1...%n and its number of &-mnemonics, so that an .arg() fills the
// same places and a menu keeps its keys.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// A set, so order and repeats do not count: "%1 %2 %1" and "%L2 %1" both give {1, 2}. The count
// marker %n is not matched, so a plural form may leave it out.
QSet<QString> Placeholders(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("%L?([1-9][0-9]?)"));
  QSet<QString> numbers;
  for (const QRegularExpressionMatch& m : pattern.globalMatch(text)) numbers.insert(m.captured(1));
  return numbers;
}

// "&&" is an ampersand itself; "& " none of a key.
int Mnemonics(const QString& text) {
  int count = 0;
  // Stops one short of the end because each step looks at the next character; a lone "&" at the
  // end counts as no key.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      // Steps over the second "&" too, or "&&A" would count as a key on A. "A && B(&A)" gives 1.
      ++i;
    } else if (text[i + 1].isLetterOrNumber()) {
      ++count;
    }
  }
  return count;
}

// A QSet has no fixed order, so sorting keeps the fault text the same from run to run. The sort is
// by text: "10" comes before "2".
QString Sorted(const QSet<QString>& numbers) {
  QStringList list(numbers.begin(), numbers.end());
  list.sort();
  return list.join(u',');
}

// What is wrong with one message, or nothing.
QString FaultOf(const QString& source, const QString& translation, const QString& type) {
  // Comes before the other checks, since entries the sources no longer use may well be empty.
  if (type == QLatin1String("vanished") || type == QLatin1String("obsolete")) return {};
  if (type == QLatin1String("unfinished")) return QStringLiteral("unfinished");
  // A carriage return is white space to trimmed(), so a translation of nothing but control
  // characters like it counts as empty.
  if (translation.trimmed().isEmpty()) return QStringLiteral("empty translation");
  if (Placeholders(source) != Placeholders(translation)) {
    return QStringLiteral("placeholders %1 against %2")
        .arg(Sorted(Placeholders(source)), Sorted(Placeholders(translation)));
  }
  if (Mnemonics(source) != Mnemonics(translation)) {
    return QStringLiteral("%1 mnemonics against %2")
        .arg(Mnemonics(source))
        .arg(Mnemonics(translation));
  }
  return {};
}

// The text of the element just started, with its <byte value="xd"/> (the
// control characters lupdate writes so) read back; a <numerusform> inside is
// one form each, collected into `forms`.
QString ReadText(QXmlStreamReader& xml, QStringList* forms = nullptr) {
  // Copied, because the reader's name changes with each token and the loop must still know its own
  // end tag.
  const QString element = xml.name().toString();
  QString text;
  // Also ends on malformed XML, where atEnd() turns true; Faults then reports the reader's error.
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::EndElement && xml.name() == element) break;
    if (token == QXmlStreamReader::Characters) text += xml.text();
    if (token != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("byte")) {
      const QString value = xml.attributes().value(QLatin1String("value")).toString();
      bool ok = false;
      // Hexadecimal after an "x", else decimal: "xd" and "13" both give a carriage return. A value
      // that does not parse adds nothing.
      const uint code = value.startsWith(u'x') ? value.mid(1).toUInt(&ok, 16) : value.toUInt(&ok);
      if (ok) text += QChar(static_cast<char16_t>(code));
    } else if (xml.name() == QLatin1String("numerusform") && forms != nullptr) {
      *forms << ReadText(xml);
    }
  }
  return text;
}

// One line per faulty message: "Context | source: fault".
QStringList Faults(const QByteArray& ts) {
  // Context and source are carried from one element to the next, so a translation is judged
  // against the last source read before it.
  QStringList faults;
  QXmlStreamReader xml(ts);
  QString context;
  QString source;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("name")) {
      context = xml.readElementText();
    } else if (xml.name() == QLatin1String("source")) {
      source = ReadText(xml);
    } else if (xml.name() == QLatin1String("translation")) {
      // Read before ReadText, which moves the reader past this element and its attributes.
      const QString type = xml.attributes().value(QLatin1String("type")).toString();
      // Plural forms each stand for the whole text.
      QStringList forms;
      const QString text = ReadText(xml, &forms);
      // Without plural forms the text is the only form, even when empty, so that an empty
      // translation still reaches FaultOf.
      if (forms.isEmpty()) forms << text;
      for (const QString& form : forms) {
        const QString fault = FaultOf(source, form, type);
        // One arg() call with all three texts: chained calls would fill a "%1" inside the source
        // with the next text.
        if (!fault.isEmpty()) faults << QStringLiteral("%1 | %2: %3").arg(context, source, fault);
      }
    }
  }
  // A parse error ends the loop early, so without this line a broken or cut-off file could pass on
  // the messages before the break.
  if (xml.hasError()) faults << QStringLiteral("not readable: %1").arg(xml.errorString());
  return faults;
}

QByteArray Catalogue(const QString& messages) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
             "<TS version=\"2.1\" language=\"en\" sourcelanguage=\"ja\">\n"
             "<context>\n<name>Main</name>\n%1</context>\n</TS>\n")
      .arg(messages)
      .toUtf8();
}

// Both texts go in as raw XML, so callers escape "&" themselves and pass the whole <translation>
// element, with its type or plural forms. The single arg() call leaves a "%1" in the source alone.
QString Message(const QString& source, const QString& translation) {
  return QStringLiteral("<message>\n<source>%1</source>\n%2\n</message>\n")
      .arg(source, translation);
}

}  // namespace

// The first test tries the checker on made-up messages with known faults; the second runs the same
// checker over the real catalogues.
class CatalogueTest : public QObject {
  Q_OBJECT

 private slots:
  void faultsAreFound_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("fault");
    auto row = [](const char* name, const char* source, const char* translation,
                  const char* fault) {
      QTest::newRow(name) << Message(QString::fromUtf8(source), QString::fromUtf8(translation))
                          << QString::fromUtf8(fault);
    };
    row("finished", "ﾌｧｲﾙ(&amp;F)", "<translation>&amp;File</translation>", "");
    row("control characters", "曲<byte value=\"xd\"/>\n%1",
        "<translation>Song<byte value=\"xd\"/>\n%1</translation>", "");
    row("control characters alone", "曲<byte value=\"xd\"/>",
        "<translation><byte value=\"xd\"/></translation>", "empty translation");
    row("placeholders reordered", "%1 の %2", "<translation>%2 of %1</translation>", "");
    row("ampersand itself", "A &amp;&amp; B(&amp;A)", "<translation>&amp;A and B</translation>",
        "");
    row("vanished is not shown", "古い", "<translation type=\"vanished\"></translation>", "");
    row("unfinished", "曲", "<translation type=\"unfinished\">Song</translation>", "unfinished");
    row("empty", "曲", "<translation></translation>", "empty translation");
    row("blank", "曲", "<translation> </translation>", "empty translation");
    // The expected text ends in a space, since the translation's list of numbers is empty.
    row("placeholder lost", "フォルダ「%1」が見つかりません。",
        "<translation>Folder not found.</translation>", "placeholders 1 against ");
    row("placeholder added", "合計", "<translation>Total %1</translation>",
        "placeholders  against 1");
    row("placeholder renumbered", "%1 曲", "<translation>%2 songs</translation>",
        "placeholders 1 against 2");
    row("mnemonic lost", "開く(&amp;O)...", "<translation>Open...</translation>",
        "1 mnemonics against 0");
    row("mnemonic added", "閉じる", "<translation>&amp;Close</translation>",
        "0 mnemonics against 1");
    // The first form passes and the second is empty, so the message yields exactly one fault.
    row("plural form empty", "%n 曲",
        "<translation><numerusform>%n song</numerusform><numerusform></numerusform>"
        "</translation>",
        "empty translation");
  }

  void faultsAreFound() {
    QFETCH(QString, message);
    QFETCH(QString, fault);
    const QStringList faults = Faults(Catalogue(message));
    if (fault.isEmpty()) {
      QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    } else {
      // A failed QCOMPARE leaves the function, so front() below is not reached with an empty list.
      QCOMPARE(faults.size(), 1);
      QVERIFY2(faults.front().startsWith(QStringLiteral("Main | ")), qPrintable(faults.front()));
      QVERIFY2(faults.front().endsWith(QStringLiteral(": ") + fault), qPrintable(faults.front()));
    }
  }

  void everyCatalogueIsComplete_data() {
    QTest::addColumn<QString>("part");
    for (const char* part : {"core", "desktop", "dubbing", "handoff"}) {
      QTest::newRow(part) << QString::fromLatin1(part);
    }
  }

  void everyCatalogueIsComplete() {
    QFETCH(QString, part);
    // SORVEL_TRANSLATIONS_DIR must be defined by the build as a string literal. The part "core"
    // opens core_en.ts there.
    QFile file(
        QDir(QStringLiteral(SORVEL_TRANSLATIONS_DIR)).filePath(part + QStringLiteral("_en.ts")));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QStringList faults = Faults(file.readAll());
    // The faults are joined on after arg() has run, so placeholders quoted in them stay as they
    // are.
    QVERIFY2(
        faults.isEmpty(),
        qPrintable(
            QStringLiteral("%1 (scripts/update-translations.sh %2):\n").arg(file.fileName(), part) +
            faults.join(u'\n')));
  }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(CatalogueTest)
#include "catalogue_test.moc"
