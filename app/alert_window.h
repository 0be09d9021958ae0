// Errors shown to the operator without ever blocking: one non-modal window with the
// latest error and how many came since it was opened. A burst of bad requests updates
// the same window instead of opening one per error.
#pragma once

#include <QWidget>

#include <string>

class QLabel;

class TAlertWindow : public QWidget {
    Q_OBJECT
public:
    explicit TAlertWindow(QWidget* parent = nullptr);
    // Shows line as the latest error, counting it; returns at once.
    void Show(const std::string& line);
    int Count() const { return fCount; }
    QString LatestText() const;

private:
    void Acknowledge();

    QLabel* fMessage;
    QLabel* fCounter;
    int fCount = 0;
};
