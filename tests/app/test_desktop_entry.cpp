// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop entry and the window name the same icon: the picture the window shows is the one
// installed under the name the entry's Icon= gives (resources/icons/<Icon>.png, which the package
// puts in the hicolor theme; tests/package checks that side).
#include "tests/support/settings_store.h"
#include "tests/ui/window_fixture.h"

#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTest>

class TestDesktopEntry : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void windowShowsTheEntrysIcon();
};

namespace {

QString EntryIconName() {
    QFile entry(QStringLiteral(ORVEX_SOURCE_DIR "/resources/orvex3.desktop"));
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (line.startsWith(QStringLiteral("Icon="))) {
            return line.mid(5);
        }
    }
    return {};
}

QImage Pixels(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void TestDesktopEntry::windowShowsTheEntrysIcon() {
    const QString name = EntryIconName();
    QCOMPARE(name, QStringLiteral("orvex3"));
    const QImage installed(QStringLiteral(ORVEX_SOURCE_DIR "/resources/icons/%1.png").arg(name));
    QVERIFY(!installed.isNull());

    WindowFixture fixture;
    COrvex3Dlg& window = fixture.open();
    const QIcon icon = window.windowIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(Pixels(icon.pixmap(installed.size()).toImage()), Pixels(installed));
}

QTEST_MAIN(TestDesktopEntry)
#include "test_desktop_entry.moc"
