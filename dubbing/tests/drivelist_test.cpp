/*
 * Tests the drive list with a made-up table of mounts, so the results do not depend on the
 * machine's own volumes. The table goes in either directly through setVolumes() or through a
 * source function that is called again when the list is opened. showVolumeOf() then picks the
 * volume that holds a path. The driveChosen signal must come for a choice made with the keyboard
 * but not for that call.
 */
#include <QSignalSpy>
#include <QTest>

#include "dubbing/drivelist.h"

using sorvel::Mount;
using sorvel::dubbing::DriveList;
using sorvel::dubbing::DriveText;

class TestDriveList : public QObject {
  Q_OBJECT

  std::vector<Mount> m_volumes = {{"/dev/sda1", "/", "ext4"},
                                  {"/dev/sdb1", "/media/user/STICK", "vfat"},
                                  {"/dev/sdc1", "/media/user/STICK2", "vfat"},
                                  {"/dev/sr0", "/mnt/cd", "iso9660"}};

 private slots:
  void text_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<QString>("shown");
    QTest::newRow("label and mount point") << "音楽"
                                           << "/media/u/x"
                                           << "音楽 (/media/u/x)";
    QTest::newRow("no label: the mount point alone") << ""
                                                     << "/"
                                                     << "/";
  }
  void text() {
    QFETCH(QString, label);
    QFETCH(QString, mountPoint);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(DriveText(label.toStdString(), mountPoint.toStdString())),
             shown);
  }

  void showVolumeOf_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("mountPoint");
    QTest::newRow("a folder on the root volume") << "/home/user/Music"
                                                 << "/";
    QTest::newRow("a folder on a stick") << "/media/user/STICK/songs"
                                         << "/media/user/STICK";
    // This path also begins with the characters of /media/user/STICK, so a plain prefix comparison
    // could settle on the wrong stick; a mount point has to match whole path components.
    QTest::newRow("a longer name is another volume") << "/media/user/STICK2"
                                                     << "/media/user/STICK2";
    QTest::newRow("the mount point itself") << "/mnt/cd"
                                            << "/mnt/cd";
  }
  void showVolumeOf() {
    QFETCH(QString, path);
    QFETCH(QString, mountPoint);
    DriveList drives(sorvel::RealFileSystem());
    drives.setVolumes(m_volumes);
    QSignalSpy chosen(&drives, &DriveList::driveChosen);
    drives.showVolumeOf(path.toStdString());
    QCOMPARE(QString::fromStdString(drives.mountPoint()), mountPoint);
    QCOMPARE(chosen.count(), 0);  // only the user's choice is a drive change
  }

  void openingTheListReadsTheVolumesAgain() {
    DriveList drives(sorvel::RealFileSystem());
    int reads = 0;
    drives.setVolumeSource([&] {
      ++reads;
      std::vector<Mount> now = m_volumes;
      // From the second read on, a new volume stands at index 1 and moves STICK2 from index 2 to
      // 3. A list that kept the index instead of the mount point would then show STICK.
      if (reads > 1) now.insert(now.begin() + 1, {"/dev/sdd1", "/media/user/NEW", "exfat"});
      return now;
    });
    // Four items before the list is shown mean that setVolumeSource() has already read once, so
    // the popup adds just one more read to make 2.
    QCOMPARE(drives.count(), 4);
    drives.showVolumeOf("/media/user/STICK2/a");
    drives.show();
    drives.showPopup();
    QCOMPARE(reads, 2);
    QCOMPARE(drives.count(), 5);
    QCOMPARE(drives.itemText(1), QStringLiteral("NEW (/media/user/NEW)"));
    QCOMPARE(QString::fromStdString(drives.mountPoint()), QStringLiteral("/media/user/STICK2"));
    drives.hidePopup();
  }

  void theUsersChoiceIsReported() {
    DriveList drives(sorvel::RealFileSystem());
    drives.setVolumes(m_volumes);
    drives.show();
    drives.showVolumeOf("/");
    QSignalSpy chosen(&drives, &DriveList::driveChosen);
    // Down moves from / at index 0 to the next entry, STICK, as a user would.
    QTest::keyClick(&drives, Qt::Key_Down);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toString(), QStringLiteral("/media/user/STICK"));
    QCOMPARE(drives.count(), 4);
  }
};

QTEST_MAIN(TestDriveList)
#include "drivelist_test.moc"
