// The language chosen from the environment and what installing it loads:
// Qt's own Japanese texts for Japanese; for English the catalogues found in
// the build folder (as the installed programs find theirs) and the core's
// translator, also in a module that follows the program.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTranslator>

#include "core/translate.h"
#include "desktop/translations.h"

namespace {

using sorvel::Language;

// Stands in for a filled catalogue: one text of the core's.
class ProbeTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* source, const char*, int) const override {
    return qstrcmp(context, "Probe") == 0 && QString::fromUtf8(source) == QStringLiteral("曲")
               ? QStringLiteral("song")
               : QString();
  }
  bool isEmpty() const override { return false; }
};

const char* const kVariables[] = {"SORVEL_LANG", "LC_ALL", "LC_MESSAGES", "LANG"};

}  // namespace

Q_DECLARE_METATYPE(std::optional<Language>)

class TranslationsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    for (const char* name : kVariables) m_saved << qgetenv(name);
  }

  void cleanup() {
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) delete t;
    sorvel::text::SetTranslator(nullptr);
    for (int i = 0; i < 4; ++i) {
      if (m_saved[i].isNull()) {
        qunsetenv(kVariables[i]);
      } else {
        qputenv(kVariables[i], m_saved[i]);
      }
    }
    m_saved.clear();
  }

  void catalogues_data() {
    QTest::addColumn<QStringList>("environment");  // SORVEL_LANG, LC_ALL, LC_MESSAGES, LANG
    QTest::addColumn<std::optional<Language>>("asked");
    QTest::addColumn<QString>("program");
    QTest::addColumn<Language>("chosen");
    QTest::addColumn<int>("catalogues");  // of ours, loaded
    const QStringList c{{}, {}, {}, QStringLiteral("C.UTF-8")};
    const QStringList us{{}, {}, {}, QStringLiteral("en_US.UTF-8")};
    const std::optional<Language> none;
    QTest::newRow("C") << c << none << QStringLiteral("dubbing") << Language::Japanese << 0;
    QTest::newRow("ja_JP") << QStringList{{}, QStringLiteral("ja_JP.UTF-8"), {}, {}} << none
                           << QStringLiteral("handoff") << Language::Japanese << 0;
    QTest::newRow("en_US") << us << none << QStringLiteral("dubbing") << Language::English << 3;
    QTest::newRow("de_DE messages") << QStringList{{}, {}, QStringLiteral("de_DE.UTF-8"), {}}
                                    << none << QStringLiteral("handoff") << Language::English << 3;
    QTest::newRow("SORVEL_LANG=ja") << QStringList{QStringLiteral("ja"), {}, {}, us[3]} << none
                                    << QStringLiteral("dubbing") << Language::Japanese << 0;
    QTest::newRow("SORVEL_LANG=en") << QStringList{QStringLiteral("en"), {}, {}, c[3]} << none
                                    << QStringLiteral("handoff") << Language::English << 3;
    QTest::newRow("asked for English") << c << std::optional(Language::English)
                                       << QStringLiteral("dubbing") << Language::English << 3;
    QTest::newRow("asked for Japanese") << us << std::optional(Language::Japanese)
                                        << QStringLiteral("dubbing") << Language::Japanese << 0;
    // A catalogue that is not there leaves its texts as they are.
    QTest::newRow("no such catalogue")
        << us << none << QStringLiteral("nosuch") << Language::English << 2;
  }

  void catalogues() {
    QFETCH(QStringList, environment);
    QFETCH(std::optional<Language>, asked);
    QFETCH(QString, program);
    QFETCH(Language, chosen);
    QFETCH(int, catalogues);
    for (int i = 0; i < 4; ++i) {
      if (environment[i].isEmpty()) {
        qunsetenv(kVariables[i]);
      } else {
        qputenv(kVariables[i], environment[i].toUtf8());
      }
    }
    QCoreApplication& app = *QCoreApplication::instance();
    QCOMPARE(sorvel::ui::InstallTranslations(app, program, asked), chosen);
    const bool english = chosen == Language::English;
    const auto loaded = app.findChildren<QTranslator*>();
    const qsizetype qtJapanese =
        std::count_if(loaded.begin(), loaded.end(), [](const QTranslator* t) {
          return QFileInfo(t->filePath()).fileName().startsWith(QStringLiteral("qtbase_"));
        });
    QCOMPARE(qtJapanese, english ? 0 : 1);
    QCOMPARE(loaded.size() - qtJapanese, catalogues);
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    QVERIFY2((cancel == QStringLiteral("Cancel")) == english, qPrintable(cancel));

    // The core's texts go through the catalogues in English only, in the
    // program and in a module that follows it.
    app.installTranslator(new ProbeTranslator(&app));
    const std::string song = english ? "song" : "曲";
    QCOMPARE(sorvel::text::Tr("Probe", "曲"), song);
    sorvel::text::SetTranslator(nullptr);
    sorvel::ui::FollowProgramLanguage();
    QCOMPARE(sorvel::text::Tr("Probe", "曲"), song);
  }

  // The build folder holds every catalogue where the programs and tests in it look.
  void buildFolderHoldsEveryCatalogue() {
    for (const char* part : {"core", "desktop", "dubbing", "handoff"}) {
      const QString file = QString::fromLatin1(part) + QStringLiteral("_en.qm");
      bool found = false;
      for (const QString& folder : sorvel::ui::TranslationFolders()) {
        found = found || QFileInfo(QDir(folder).filePath(file)).isFile();
      }
      QVERIFY2(found, qPrintable(file + QStringLiteral(" in none of ") +
                                 sorvel::ui::TranslationFolders().join(QStringLiteral(", "))));
    }
  }

 private:
  QList<QByteArray> m_saved;
};

QTEST_GUILESS_MAIN(TranslationsTest)
#include "translations_test.moc"
