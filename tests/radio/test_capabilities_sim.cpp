// SPDX-License-Identifier: GPL-3.0-or-later
// The capability table against the simulator, which has its own: for every radio, each new kind
// of frame the program spells is answered where the table says the radio has it, and refused
// (FA) where it does not; the answers decode to the reports the program expects.
#include "radio/civ_frame.h"
#include "radio/civ_requests.h"
#include "radio/radio_capabilities.h"
#include "radio/radio_models.h"
#include "radio/radio_reports.h"
#include "tests/sim/pty_client.h"
#include "tests/support/sim_radio.h"

#include <QtTest>

#include <vector>

namespace {

constexpr qsizetype kAcknowledgementSize = 6; // FE FE E0 a FB|FA FD

QString Text(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The radio's answer to one request, read up to its length: answerSize for a reply, or the
// six bytes of FB / FA.
struct Exchange {
    QByteArray answer;
    bool refused() const {
        return answer.size() == kAcknowledgementSize && quint8(answer[4]) == 0xFA;
    }
    bool accepted() const {
        return answer.size() == kAcknowledgementSize && quint8(answer[4]) == 0xFB;
    }
    std::optional<RadioReport> report() const {
        if (answer.size() < 7) {
            return std::nullopt;
        }
        const std::vector<std::uint8_t> data(answer.begin() + 6, answer.end() - 1);
        return DecodeRadioReport(quint8(answer[4]), quint8(answer[5]), data);
    }
};

Exchange Ask(PtyClient& client, int address, const CivRequest& request, qsizetype answerSize) {
    const CivFrame frame =
        BuildCivFrame(static_cast<std::uint8_t>(address), request.commandAndData());
    client.write(QByteArray(reinterpret_cast<const char*>(frame.data()), frame.length));
    QByteArray answer = client.read(kAcknowledgementSize, 3000);
    if (answer.size() == kAcknowledgementSize && quint8(answer[4]) != 0xFA &&
        quint8(answer[4]) != 0xFB) {
        answer += client.read(answerSize - kAcknowledgementSize, 3000);
    }
    return {answer};
}

// The answer size of a reply: header, command, sub-command, dataBytes, FD.
qsizetype ReplySize(int dataBytes) {
    return 6 + dataBytes + 1;
}

} // namespace

class TestCapabilitiesSim : public QObject {
    Q_OBJECT
  private slots:
    void agrees_data();
    void agrees();
};

void TestCapabilitiesSim::agrees_data() {
    QTest::addColumn<int>("address");
    for (const RadioModel& model : RadioModels()) {
        QTest::newRow(qPrintable(Text(model.name))) << model.address;
    }
}

void TestCapabilitiesSim::agrees() {
    QFETCH(int, address);
    const RadioModel& model = ModelForAddress(address);
    const RadioCapabilities& radio = CapabilitiesForAddress(address);
    SimRadio sim({"--model", Text(model.name), "--no-echo"});
    QVERIFY(sim.start());
    QVERIFY(sim.send("smeter 120") == "ok" || !radio.signalMeter);
    PtyClient client;
    QVERIFY(client.open(sim.device()));

    // Meters, receiving: the S-meter shows the signal set, the others 0.
    for (const MeterKind kind :
         {MeterKind::Signal, MeterKind::Power, MeterKind::Swr, MeterKind::Alc}) {
        const Exchange meter = Ask(client, address, MeterReadRequest(kind), ReplySize(2));
        if (!radio.hasMeter(kind)) {
            QVERIFY2(meter.refused(), qPrintable(meter.answer.toHex(' ')));
            continue;
        }
        const auto report = meter.report();
        QVERIFY2(report && std::holds_alternative<MeterReport>(*report),
                 qPrintable(meter.answer.toHex(' ')));
        const auto& reading = std::get<MeterReport>(*report);
        QCOMPARE(static_cast<int>(reading.kind), static_cast<int>(kind));
        QCOMPARE(reading.raw, kind == MeterKind::Signal ? 120 : 0);
    }

    // PTT: keyed, read back, released.
    const Exchange key = Ask(client, address, PttSetRequest(true), kAcknowledgementSize);
    QVERIFY2(radio.pttSet ? key.accepted() : key.refused(), qPrintable(key.answer.toHex(' ')));
    const Exchange read = Ask(client, address, PttReadRequest(), ReplySize(1));
    if (radio.pttRead) {
        const auto report = read.report();
        QVERIFY2(report && std::holds_alternative<PttReport>(*report),
                 qPrintable(read.answer.toHex(' ')));
        QCOMPARE(std::get<PttReport>(*report).transmitting, true);
    } else {
        QVERIFY(read.refused());
    }
    const Exchange release = Ask(client, address, PttSetRequest(false), kAcknowledgementSize);
    QVERIFY(radio.pttSet ? release.accepted() : release.refused());

    // Data mode: both forms, each answered only by the radio that has it.
    for (const DataModeCommand form : {DataModeCommand::Cmd1A06, DataModeCommand::Cmd1A04}) {
        const bool has = radio.dataMode == form;
        const int dataBytes = form == DataModeCommand::Cmd1A06 ? 2 : 1;
        const Exchange on =
            Ask(client, address, *DataModeSetRequest(form, true, 0x02), kAcknowledgementSize);
        QVERIFY2(has ? on.accepted() : on.refused(), qPrintable(on.answer.toHex(' ')));
        const Exchange state =
            Ask(client, address, *DataModeReadRequest(form), ReplySize(dataBytes));
        if (!has) {
            QVERIFY(state.refused());
            continue;
        }
        const auto report = state.report();
        QVERIFY2(report && std::holds_alternative<DataModeReport>(*report),
                 qPrintable(state.answer.toHex(' ')));
        QVERIFY(std::get<DataModeReport>(*report).on);
    }
    QCOMPARE(client.readFor(20), QByteArray());
}

QTEST_GUILESS_MAIN(TestCapabilitiesSim)
#include "test_capabilities_sim.moc"
