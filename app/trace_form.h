// The trace window: the messenger's sink. Keeps the last kTraceMaxLines lines (older
// ones are dropped in batches, and a first line says how many); in headless mode every
// line is also written to standard error.
#pragma once

#include "common/ltrace_unit.h"

#include <QWidget>

#include <deque>
#include <string>

class QPlainTextEdit;
class QPushButton;

inline constexpr size_t kTraceMaxLines = 100000;
inline constexpr size_t kTraceDropBatch = 10000;

class TTrace_Form : public QWidget, public TTraceSink {
    Q_OBJECT
public:
    explicit TTrace_Form(bool echoToStandardError, QWidget* parent = nullptr);

    void AppendLine(const std::string& line) override;
    void ForEachLine(const std::function<void(const std::string&)>& f) const override;
    void Repaint() override;
    // "clear": empties the trace (the file is rewritten at the next save).
    void Button1Click();
    size_t DroppedLines() const { return fDropped; }

    QPlainTextEdit* Trace_Memo = nullptr;
    QPushButton* Button1 = nullptr;

private:
    std::string DroppedLine() const;
    void RebuildDisplay();

    std::deque<std::string> fLines;
    size_t fDropped = 0;
    bool fEcho;
};

// The trace window once it exists.
extern TTrace_Form* Trace_Form;
