// SPDX-License-Identifier: GPL-3.0-or-later
// A frequency the connected radio does not tune is refused whole, whichever way it is asked for
// (a station double-clicked or taken by Enter, a typed frequency, a step of the spin or of the
// field's Up key, a click on the band scope): nothing is sent, nothing in the window changes,
// and the strip names the radio's range. The same ways within the range send as before, and the
// thirteen first radios take what they always took.
#include "controls/status_strip.h"
#include "platform/settings.h"
#include "scope/scope_canvas.h"
#include "scope/scope_view.h"
#include "tests/support/scope_frames.h"
#include "tests/ui/expected_frames.h"
#include "tests/ui/station_list_actions.h"
#include "tests/ui/window_fixture.h"
#include "ui/control_ids.h"

#include <QTest>

namespace {

constexpr std::uint8_t kIc706 = 0x48;
constexpr std::uint8_t kIc7300 = 0x94;
constexpr std::uint8_t kIc9700 = 0xA2;
constexpr int kStep100kHz = 11;

const QString kIc7300Range = QStringLiteral("IC-7300 tunes 0.03-74.8 MHz");
const QString kIc9700Range = QStringLiteral("IC-9700 tunes 144-148, 430-450, 1240-1300 MHz");

// What the operator sees of the window, but for the list's selection.
QStringList WindowState(COrvex3Dlg& w) {
    return {w.m_edtFrequency.text(),
            QString::number(w.controls().checkedRadioIndex(IDC_USB)),
            QString::number(w.controls().checkedRadioIndex(IDC_SIMPLEX)),
            QStringLiteral("narrow %1").arg(w.m_chkNarrow.isChecked()),
            QStringLiteral("split %1").arg(w.m_chkSplit.isChecked()),
            QStringLiteral("track %1").arg(w.m_chkSatTrack.isChecked()),
            QString::number(w.m_cmbStep.currentIndex())};
}

void TypeText(QLineEdit& field, const QString& text) {
    QTest::mouseClick(&field, Qt::LeftButton);
    field.selectAll();
    QTest::keyClicks(&field, text);
}

// The Step list by keyboard, as the operator picks a row.
void ChooseStep(COrvex3Dlg& w, int row) {
    w.m_cmbStep.setFocus();
    QTest::keyClick(&w.m_cmbStep, Qt::Key_Home);
    for (int i = 0; i < row; ++i) {
        QTest::keyClick(&w.m_cmbStep, Qt::Key_Down);
    }
}

// A sweep from lowMHz to highMHz on the scope, clicked at its left or right end.
void ClickScope(COrvex3Dlg& w, double lowMHz, double highMHz, bool right) {
    const ScopeLayout& layout = *ScopeLayoutForAddress(kIc7300);
    w.scopeView().setSweep(KnownSweep(layout, ScopeMode::Fixed, std::llround(lowMHz * 1e6),
                                      std::llround(highMHz * 1e6), 0));
    ScopeCanvas& canvas = *w.scopeView().canvas();
    const int y = canvas.waterfallRect().center().y();
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(right ? canvas.width() - 1 : 0, y));
}

} // namespace

class TestOutOfRange : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { UseTemporarySettings(); }
    void init() {
        ClearSettings();
        WriteProfileInt(kSettingsSection, "meters", 0); // no meter reads between the frames
    }
    void refusedWhole_data();
    void refusedWhole();
    void vfoBOutsideKeepsItsFrames();
};

// way: how the frequency is asked for. start: the field's frequency typed (and sent) before.
// what: the station's frequency field (station ways), the text typed, the Step row (steps), or
// the scope's edges in MHz (the click takes the right end). notice: the strip's words, empty
// where the frequency is sent.
void TestOutOfRange::refusedWhole_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("notice");

    const struct {
        const char* name;
        const char* way;
        std::uint8_t address;
        const char* start;
        const char* what;
        QString notice;
    } rows[] = {
        {"2 m station, double click", "double-click", kIc7300, "14.074", "145.77500", kIc7300Range},
        {"2 m station, Enter in the list", "list Enter", kIc7300, "14.074", "145.77500",
         kIc7300Range},
        {"HF station, double click", "double-click", kIc7300, "14.074", "50.12500", {}},
        {"typed 145.5", "typed", kIc7300, "14.074", "145.5", kIc7300Range},
        {"typed 74.9", "typed", kIc7300, "14.074", "74.9", kIc7300Range},
        {"typed 74.8", "typed", kIc7300, "14.074", "74.8", {}},
        {"spin up past the top", "spin", kIc7300, "74.75", "11", kIc7300Range},
        {"spin up to the top", "spin", kIc7300, "74.7", "11", {}},
        {"Up key past the top", "Up key", kIc7300, "74.75", "11", kIc7300Range},
        {"scope click past the top", "scope", kIc7300, "74.75", "74.7 74.9", kIc7300Range},
        {"scope click within", "scope", kIc7300, "74.75", "74.6 74.75", {}},
        {"IC-9700: typed 14.2", "typed", kIc9700, "145.5", "14.2", kIc9700Range},
        {"IC-9700: typed between its bands", "typed", kIc9700, "145.5", "200", kIc9700Range},
        {"IC-9700: 2 m station", "double-click", kIc9700, "435.1", "145.77500", {}},
        {"IC-706: 2 m station as always", "double-click", kIc706, "14.074", "145.77500", {}},
        {"IC-706: typed 199 as always", "typed", kIc706, "14.074", "199", {}},
    };
    for (const auto& row : rows) {
        QTest::newRow(row.name) << QString::fromLatin1(row.way) << int(row.address)
                                << QString::fromLatin1(row.start) << QString::fromLatin1(row.what)
                                << row.notice;
    }
}

void TestOutOfRange::refusedWhole() {
    QFETCH(QString, way);
    QFETCH(int, address);
    QFETCH(QString, start);
    QFETCH(QString, what);
    QFETCH(QString, notice);

    WindowFixture f(static_cast<std::uint8_t>(address));
    const bool station = way == "double-click" || way == "list Enter";
    if (station) {
        const QByteArray field = what.toLatin1().rightJustified(9) + "  ";
        f.writeStationFile({Station("Repeater", field, "FM  ", "  ", "-600")});
    }
    COrvex3Dlg& w = f.open();
    TypeText(w.m_edtFrequency, start);
    QTest::keyClick(&w.m_edtFrequency, Qt::Key_Return);
    if (way == "spin" || way == "Up key") {
        ChooseStep(w, what.toInt());
    }
    if (way == "scope") {
        QTest::keyClick(&w, Qt::Key_F2);
        QVERIFY(w.scopeView().isVisible());
    }
    if (station) {
        ClickEntry(w, 0);
    }
    f.session().settle();
    f.transcript().clear();
    const QStringList before = WindowState(w);

    if (way == "double-click") {
        DoubleClickEntry(w, 0);
    } else if (way == "list Enter") {
        QTest::keyClick(&w.m_lstStations, Qt::Key_Return);
    } else if (way == "typed") {
        TypeText(w.m_edtFrequency, what);
        QTest::keyClick(&w.m_edtFrequency, Qt::Key_Return);
    } else if (way == "spin") {
        ClickUpperArrow(w.m_spinFrequency);
    } else if (way == "Up key") {
        w.m_edtFrequency.setFocus();
        QTest::keyClick(w.windowHandle(), Qt::Key_Up);
    } else {
        ClickScope(w, what.section(' ', 0, 0).toDouble(), what.section(' ', 1, 1).toDouble(), true);
    }
    f.session().settle();

    QCOMPARE(w.statusStrip().transientStatus(), notice);
    if (notice.isEmpty()) {
        QVERIFY2(!f.transcript().events().isEmpty(), "the frequency is sent");
        return;
    }
    QCOMPARE(f.transcript().events(), QStringList{});
    QStringList after = WindowState(w);
    if (way == "typed") {
        // The field keeps what was typed, for the operator to correct.
        QCOMPARE(after.takeFirst(), what);
        QCOMPARE(after, before.mid(1));
        return;
    }
    QCOMPARE(after, before);
}

// A long "Other" offset puts VFO B outside the IC-7300's range while VFO A is inside: the
// station goes out with the frames any radio gets for it, and the radio has its say on VFO B.
void TestOutOfRange::vfoBOutsideKeepsItsFrames() {
    const QByteArray line = Station("Far split", " 74.00000  ", "USB ", "  ", "9000");
    QStringList frames[2];
    const std::uint8_t addresses[] = {kIc706, kIc7300};
    for (int i = 0; i < 2; ++i) {
        WindowFixture f(addresses[i]);
        f.writeStationFile({line});
        COrvex3Dlg& w = f.open();
        f.session().settle();
        f.transcript().clear();
        DoubleClickEntry(w, 0);
        f.session().settle();
        QCOMPARE(w.statusStrip().transientStatus(), QString());
        for (const QString& event : f.transcript().events()) {
            frames[i] << QString(event).replace(QStringLiteral("FE FE 94 E0"),
                                                QStringLiteral("FE FE 48 E0"));
        }
    }
    QVERIFY(frames[1].contains(expected::SetFreqFrame("00 00 00 83 00"))); // VFO B, 83 MHz
    QCOMPARE(frames[1], frames[0]);
}

QTEST_MAIN(TestOutOfRange)
#include "test_out_of_range.moc"
