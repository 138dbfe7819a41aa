// SPDX-License-Identifier: GPL-3.0-or-later
// The number fields' keystroke filter, typed key by key into a CFreqEntry.
#include "controls/entry_char_filter.h"
#include "controls/freq_entry.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

// Feeds single key events to a CFreqEntry and compares the resulting text and the number of
// refused characters. Each KeyPress holds what one event carries: the key code, the text it types
// and the modifiers. Char, Typed and Ctrl build the lists that typedKeys_data puts into its rows,
// and typedKeys replays a row into a new field while a hook counts the refusals. The last two
// tests show that a paste by key and setText bypass the filter.
struct KeyPress {
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
// addColumn and QFETCH carry the key lists through Qt's meta-type system, so the list type has to
// be known there.
Q_DECLARE_METATYPE(QList<KeyPress>)

class TestEntryCharFilter : public QObject {
    Q_OBJECT
  private slots:
    void typedKeys_data();
    void typedKeys();
    void pastedByKeyIsNotFiltered();
    void textSetByProgramIsNotFiltered();
};

namespace {
KeyPress Char(char c) {
    // Qt numbers the digit keys and the letter keys consecutively, so an offset finds them: '7'
    // gives Key_0 + 7. Both cases of a letter share one key code, and only the text tells 'm' from
    // 'M'.
    const Qt::Key key = (c >= '0' && c <= '9')   ? Qt::Key(Qt::Key_0 + (c - '0'))
                        : (c >= 'a' && c <= 'z') ? Qt::Key(Qt::Key_A + (c - 'a'))
                        : (c >= 'A' && c <= 'Z') ? Qt::Key(Qt::Key_A + (c - 'A'))
                        : c == '.'               ? Qt::Key_Period
                        : c == '-'               ? Qt::Key_Minus
                        : c == '+'               ? Qt::Key_Plus
                        : c == ','               ? Qt::Key_Comma
                        : c == ' '               ? Qt::Key_Space
                                                 : Qt::Key_unknown;
    return {key, QString(QLatin1Char(c))};
}
QList<KeyPress> Typed(const char* text) {
    QList<KeyPress> keys;
    for (const char* c = text; *c != '\0'; ++c) {
        keys.append(Char(*c));
    }
    return keys;
}
// Ctrl+letter arrives as its control character, as the X11 keyboard gives it.
KeyPress Ctrl(char letter) {
    // Takes small letters only: 'v' is 21 past 'a', so the text is character 22 (0x16).
    return {Qt::Key(Qt::Key_A + (letter - 'a')), QString(QChar(letter - 'a' + 1)),
            Qt::ControlModifier};
}
} // namespace

void TestEntryCharFilter::typedKeys_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QList<KeyPress>>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("beeps");

    QTest::newRow("frequency typed whole") << "" << Typed("145.525") << "145.525" << 0;
    QTest::newRow("second and third period") << "" << Typed("1.2.3.") << "1.2.3." << 0;
    QTest::newRow("lone period") << "" << Typed(".") << "." << 0;
    QTest::newRow("small letters") << "7" << Typed("mhz") << "7" << 3;
    QTest::newRow("capital letters") << "7" << Typed("MHZ") << "7" << 3;
    // The refusal costs only the letter: 'e' beeps and is dropped, then '3' lands after the "1".
    QTest::newRow("letter e of an exponent") << "1" << Typed("e3") << "13" << 1;
    QTest::newRow("minus sign") << "" << Typed("-5") << "5" << 1;
    QTest::newRow("plus sign") << "" << Typed("+5") << "5" << 1;
    QTest::newRow("decimal comma") << "7" << Typed(",05") << "705" << 1;
    QTest::newRow("space") << "14" << Typed(" 2") << "142" << 1;
    // Backspace carries a control character just as Ctrl+V does, yet it must work and stay silent.
    QTest::newRow("backspace deletes")
        << "145" << QList<KeyPress>{{Qt::Key_Backspace, QStringLiteral("\b")}} << "14" << 0;
    QTest::newRow("ctrl+v refused") << "12" << QList<KeyPress>{Ctrl('v')} << "12" << 1;
    QTest::newRow("ctrl+c, ctrl+x, ctrl+z refused")
        << "12" << QList<KeyPress>{Ctrl('c'), Ctrl('x'), Ctrl('z')} << "12" << 3;
    QTest::newRow("superscript two refused")
        << "1" << QList<KeyPress>{{Qt::Key_twosuperior, QStringLiteral("\u00b2")}} << "1" << 1;
    // Unicode counts this character as a decimal digit, so QChar::isDigit would accept it; the
    // field takes only 0 to 9.
    QTest::newRow("arabic-indic digit refused")
        << "1" << QList<KeyPress>{{Qt::Key_unknown, QStringLiteral("\u0663")}} << "1" << 1;
    // Keys that type nothing keep their effect: the caret moves, Delete deletes.
    QTest::newRow("left arrow then digit")
        << "12" << (QList<KeyPress>{{Qt::Key_Left, QString()}} + Typed("9")) << "192" << 0;
    QTest::newRow("home then digit")
        << "12" << (QList<KeyPress>{{Qt::Key_Home, QString()}} + Typed("9")) << "912" << 0;
    QTest::newRow("home, delete") << "12"
                                  << QList<KeyPress>{{Qt::Key_Home, QString()},
                                                     {Qt::Key_Delete, QStringLiteral("\x7f")}}
                                  << "2" << 0;
    QTest::newRow("end then digit")
        << "12"
        << (QList<KeyPress>{{Qt::Key_Home, QString()}, {Qt::Key_End, QString()}} + Typed("3"))
        << "123" << 0;
}

void TestEntryCharFilter::typedKeys() {
    QFETCH(QString, before);
    QFETCH(QList<KeyPress>, keys);
    QFETCH(QString, after);
    QFETCH(int, beeps);

    int beeped = 0;
    // The hook outlives this function unless it is cleared, and it holds a reference to the local
    // counter. It is cleared before the comparisons because a failing QCOMPARE returns at once.
    SetRefusedCharacterHook([&beeped] { ++beeped; });
    CFreqEntry field;
    field.setText(before);
    // The rows count on the caret standing behind the last character with nothing marked: "14"
    // plus " 2" must give "142".
    field.end(false);
    for (const KeyPress& k : keys) {
        QTest::sendKeyEvent(QTest::Click, &field, k.key, k.text, k.modifiers);
    }
    SetRefusedCharacterHook({});
    QCOMPARE(field.text(), after);
    QCOMPARE(beeped, beeps);
}

void TestEntryCharFilter::pastedByKeyIsNotFiltered() {
    QApplication::clipboard()->setText(QStringLiteral("abc-1"));
    int beeped = 0;
    SetRefusedCharacterHook([&beeped] { ++beeped; });
    CFreqEntry field;
    // Shift+Insert is the paste key that stays open while Ctrl+V is refused.
    QTest::keyClick(&field, Qt::Key_Insert, Qt::ShiftModifier);
    SetRefusedCharacterHook({});
    // Typed key by key, the letters and the minus sign would each have been refused.
    QCOMPARE(field.text(), QStringLiteral("abc-1"));
    QCOMPARE(beeped, 0);
}

void TestEntryCharFilter::textSetByProgramIsNotFiltered() {
    CFreqEntry field;
    field.setText(QStringLiteral("e0fe.000000"));
    QCOMPARE(field.text(), QStringLiteral("e0fe.000000"));
}

QTEST_MAIN(TestEntryCharFilter)
#include "test_entry_char_filter.moc"
