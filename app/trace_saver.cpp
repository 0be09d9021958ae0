// Trace file save batching.
#include "app/trace_saver.h"

#include "common/ltrace_unit.h"

TTraceSaver::TTraceSaver(int minIntervalMs, QObject* parent) : QObject(parent), fMinIntervalMs(minIntervalMs)
{
    fPending.setSingleShot(true);
    connect(&fPending, &QTimer::timeout, this, &TTraceSaver::SaveNow);
}

void TTraceSaver::Request()
{
    // The scheduled save writes the whole trace, so a request made while one is pending needs
    // nothing more.
    if (fPending.isActive())
        return; // the scheduled save will write this line too
    // Saves at once on the very first request, or when a full interval has passed since the last
    // save.
    if (!fSinceLast.isValid() || fSinceLast.elapsed() >= fMinIntervalMs) {
        SaveNow();
        return;
    }
    // Example: with a save at 0 ms and a request at 300 ms, one save is scheduled 700 ms later.
    fPending.start(static_cast<int>(fMinIntervalMs - fSinceLast.elapsed()));
}

void TTraceSaver::Flush()
{
    // Only a pending save is written; when none is pending, the file is already up to date.
    if (fPending.isActive()) {
        fPending.stop();
        SaveNow();
    }
}

void TTraceSaver::SaveNow()
{
    M.Save();
    ++fSaves;
    fSinceLast.start();
}
