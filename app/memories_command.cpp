// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/memories_command.h"

#include "memories/chirp_csv.h"
#include "memories/memory_manager.h"
#include "platform/settings.h"
#include "radio/connection.h"
#include "radio/memory_layouts.h"
#include "radio/radio_link.h"
#include "radio/radio_session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

void Out(const QString& text) {
    std::fputs((text + '\n').toLocal8Bit().constData(), stdout);
}

void Err(const QString& text) {
    std::fputs(("orvex3: " + text + '\n').toLocal8Bit().constData(), stderr);
}

QString Describe(const std::optional<MemoryChannel>& channel) {
    if (!channel)
        return "empty";
    const QString name = QString::fromStdString(channel->name);
    return QString("%1 MHz %2%3")
        .arg(QString::number(static_cast<double>(channel->main.hz) / 1e6, 'f', 6),
             QString::fromLatin1(MemoryModeName(channel->main.mode).data()),
             name.isEmpty() ? QString() : " \"" + name + '"');
}

// Reads the channels and returns once the read is done; false when some could not be read.
bool ReadAll(MemoryManager& manager) {
    QEventLoop loop;
    bool complete = false;
    QObject::connect(&manager, &MemoryManager::readFinished, &loop, [&](bool whole) {
        complete = whole;
        loop.quit();
    });
    QObject::connect(&manager, &MemoryManager::waitingForRadio, &loop,
                     [&] { Err("the radio stopped answering; waiting for it (Ctrl+C ends)"); });
    manager.readAll();
    loop.exec();
    bool allRead = complete;
    for (const MemoryRow& row : manager.book().rows()) {
        if (row.read == MemoryRow::Read::Unreadable) {
            Err(QString("channel %1 could not be read: %2")
                    .arg(QString::fromStdString(
                             MemoryChannelLabel(manager.book().layout(), row.channel)),
                         QString::fromStdString(row.readProblem)));
            allRead = false;
        }
    }
    return allRead;
}

int Export(MemoryManager& manager, const QString& path) {
    const bool allRead = ReadAll(manager);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Err(QString("cannot write %1: %2").arg(path, file.errorString()));
        return kExitMemoriesIncomplete;
    }
    file.write(WriteChirpCsv(manager.book(), ChirpContents::AsRead).toUtf8());
    if (!file.commit()) {
        Err(QString("cannot write %1: %2").arg(path, file.errorString()));
        return kExitMemoriesIncomplete;
    }
    int filled = 0;
    for (const MemoryRow& row : manager.book().rows())
        filled += row.radio ? 1 : 0;
    Out(QString("%1 channels written to %2").arg(filled).arg(path));
    return allRead ? 0 : kExitMemoriesIncomplete;
}

int Import(MemoryManager& manager, RadioSession& session, const QString& path, bool yes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Err(QString("cannot read %1: %2").arg(path, file.errorString()));
        return kExitMemoriesIncomplete;
    }
    const MemoryLayout& layout = manager.book().layout();
    const ChirpImport import =
        ReadChirpCsv(QString::fromUtf8(file.readAll()), layout, session.link().model());
    if (!import.failure.isEmpty()) {
        Err(path + ": " + import.failure);
        return kExitMemoriesIncomplete;
    }
    for (const ChirpMisfit& misfit : import.misfits)
        Out(QString("does not fit: line %1, location %2: %3")
                .arg(misfit.line)
                .arg(misfit.location, misfit.reason));
    // The whole radio first: the backup holds every channel, and the changes are told from
    // what the radio holds.
    bool complete = ReadAll(manager);
    for (const auto& [channel, contents] : import.channels)
        manager.book().setEdit(channel, contents);
    const std::vector<int> changed = manager.book().changedChannels();
    for (const int channel : changed) {
        const MemoryRow& row = *manager.book().row(channel);
        Out(QString("channel %1: %2 -> %3")
                .arg(QString::fromStdString(MemoryChannelLabel(layout, channel)),
                     Describe(row.radio), Describe(row.contents())));
    }
    complete = complete && import.misfits.empty();
    if (changed.empty()) {
        Out("nothing to change");
        return complete ? 0 : kExitMemoriesIncomplete;
    }
    if (!yes) {
        Out(QString("nothing written: --yes writes these %1 channels").arg(changed.size()));
        return complete ? 0 : kExitMemoriesIncomplete;
    }
    QEventLoop loop;
    bool allAccepted = false;
    QObject::connect(&manager, &MemoryManager::writeFinished, &loop, [&](bool accepted) {
        allAccepted = accepted;
        loop.quit();
    });
    QObject::connect(&manager, &MemoryManager::backupFailed, &loop,
                     [&](const QString& why) { Err("no backup, so nothing written: " + why); });
    QObject::connect(&manager, &MemoryManager::backupWritten, &loop,
                     [](const QString& backup) { Out("backup: " + backup); });
    if (!manager.writeChanged())
        return kExitMemoriesIncomplete;
    if (manager.writing())
        loop.exec();
    for (const int channel : changed)
        if (const std::string& why = manager.book().row(channel)->writeProblem; !why.empty())
            Err(QString("channel %1 not written: %2")
                    .arg(QString::fromStdString(MemoryChannelLabel(layout, channel)),
                         QString::fromStdString(why)));
    Out(QString("%1 channels written").arg(changed.size()));
    return complete && allAccepted ? 0 : kExitMemoriesIncomplete;
}

} // namespace

int RunMemoriesCommand(int& argc, char** argv, const RunOptions& options) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(kSettingsOrganisation));
    QCoreApplication::setApplicationName(QString::fromLatin1(kSettingsApplication));
    RadioLink link;
    if (!ConnectRadio(link, options.connection)) {
        Err("no radio: " + QString::fromStdString(link.problem()));
        return kExitMemoriesIncomplete;
    }
    RadioSession session(link);
    if (session.memoryLayout() == nullptr) {
        const std::string_view name = link.model().name;
        Err(QString("the memory layout of the %1 is not known, so its memories are not read")
                .arg(name.empty()
                         ? QString("radio at this address")
                         : QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))));
        return kExitMemoriesIncomplete;
    }
    session.start();
    MemoryManager manager(session, options.stationFile);
    const int status = options.memoriesExport
                           ? Export(manager, *options.memoriesExport)
                           : Import(manager, session, *options.memoriesImport, options.memoriesYes);
    session.stop();
    return status;
}
