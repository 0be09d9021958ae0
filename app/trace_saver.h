// Batches the trace file's saves: a warning or error saves at once unless a save ran less
// than a second ago, in which case one save is scheduled for when that second is over.
// However many warnings a burst brings, the file is written at most once a second and
// holds the whole trace once the burst ends.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class TTraceSaver : public QObject {
    Q_OBJECT
public:
    explicit TTraceSaver(int minIntervalMs = 1000, QObject* parent = nullptr);
    // What the messenger calls instead of saving.
    void Request();
    // Writes a pending save now (at shutdown).
    void Flush();
    int SavesDone() const { return fSaves; }

private:
    void SaveNow();

    int fMinIntervalMs;
    QElapsedTimer fSinceLast;
    QTimer fPending;
    int fSaves = 0;
};
