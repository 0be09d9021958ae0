// The trace window and its line store.
#include "app/trace_form.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdio>

TTrace_Form* Trace_Form = nullptr;

TTrace_Form::TTrace_Form(bool echoToStandardError, QWidget* parent) : QWidget(parent), fEcho(echoToStandardError)
{
    setWindowTitle("Trace");
    setGeometry(911, 570, 363, 176);
    Trace_Memo = new QPlainTextEdit(this);
    Trace_Memo->setGeometry(6, 24, 345, 142);
    Trace_Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Trace_Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Trace_Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Button1 = new QPushButton("clear", this);
    Button1->setGeometry(214, 5, 56, 19);
    connect(Button1, &QPushButton::clicked, this, &TTrace_Form::Button1Click);
}

std::string TTrace_Form::DroppedLine() const
{
    return "... " + std::to_string(fDropped) + " lignes plus anciennes supprimees de la trace ...";
}

void TTrace_Form::AppendLine(const std::string& line)
{
    if (fEcho) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
    // The echo comes before storing, so standard error gets every line, including lines later
    // dropped from memory.
    fLines.push_back(line);
    // Example: the 100,001st line drops the oldest 10,000 lines, leaving 90,001; the next rebuild
    // comes 10,000 lines later, so a burst pays for one full redraw per batch instead of one per
    // line.
    if (fLines.size() > kTraceMaxLines) {
        // Drop a whole batch at once so that a long burst costs one rebuild per batch.
        const size_t drop = std::min(kTraceDropBatch, fLines.size());
        fLines.erase(fLines.begin(), fLines.begin() + static_cast<std::ptrdiff_t>(drop));
        // The count adds up across batches, so the first line reports every line dropped since the
        // last clear.
        fDropped += drop;
        RebuildDisplay();
        return;
    }
    Trace_Memo->appendPlainText(QString::fromUtf8(line.data(), static_cast<int>(line.size())));
}

void TTrace_Form::RebuildDisplay()
{
    // The whole display is replaced, with the dropped-count line first.
    QString text = QString::fromStdString(DroppedLine());
    for (const auto& l : fLines)
        text += '\n' + QString::fromUtf8(l.data(), static_cast<int>(l.size()));
    Trace_Memo->setPlainText(text);
}

void TTrace_Form::ForEachLine(const std::function<void(const std::string&)>& f) const
{
    // Written only once something was dropped, so a short trace is saved exactly as it was
    // appended.
    if (fDropped)
        f(DroppedLine());
    for (const auto& l : fLines)
        f(l);
}

void TTrace_Form::Repaint() { Trace_Memo->repaint(); }

void TTrace_Form::Button1Click()
{
    fLines.clear();
    // fDropped is reset too, so the dropped-count line disappears until lines are dropped again.
    fDropped = 0;
    Trace_Memo->clear();
}
