// The trace window as the messenger's sink, the save batching and the alert window.
#include "app/alert_window.h"
#include "app/trace_form.h"
#include "app/trace_saver.h"
#include "temp_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Lines(const TTraceSink& s)
{
    std::vector<std::string> out;
    // The lines are collected through the sink's own ForEachLine, not read back from the widget.
    s.ForEachLine([&](const std::string& l) { out.push_back(l); });
    return out;
}

TEST(TraceForm, WindowPartsAndClear)
{
    TTrace_Form form(false);
    EXPECT_EQ("Trace", form.windowTitle().toStdString());
    EXPECT_EQ(QRect(6, 24, 345, 142), form.Trace_Memo->geometry());
    EXPECT_EQ(Qt::ScrollBarAlwaysOn, form.Trace_Memo->verticalScrollBarPolicy());
    form.AppendLine("a");
    form.AppendLine("b");
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), Lines(form));
    // In the widget the lines are joined by newlines, with no trailing newline.
    EXPECT_EQ("a\nb", form.Trace_Memo->toPlainText().toStdString());
    form.Button1Click();
    EXPECT_TRUE(Lines(form).empty());
    EXPECT_TRUE(form.Trace_Memo->toPlainText().isEmpty());
}

TEST(TraceForm, KeepsTheLastLinesAndSaysHowManyWereDropped)
{
    TTrace_Form form(false);
    for (size_t i = 0; i < kTraceMaxLines + 5; ++i)
        form.AppendLine(std::to_string(i));
    const auto lines = Lines(form);
    EXPECT_EQ(kTraceDropBatch, form.DroppedLines());
    // One batch of the oldest lines is dropped and a single notice line is put first. That gives
    // the surviving lines plus one.
    ASSERT_EQ(kTraceMaxLines + 5 - kTraceDropBatch + 1, lines.size());
    EXPECT_EQ("... 10000 lignes plus anciennes supprimees de la trace ...", lines[0]);
    // The lines numbered 0 to kTraceDropBatch - 1 were dropped, so the first surviving line is the
    // one numbered kTraceDropBatch.
    EXPECT_EQ(std::to_string(kTraceDropBatch), lines[1]);
    EXPECT_EQ(std::to_string(kTraceMaxLines + 4), lines.back());
    EXPECT_EQ(lines.front(), form.Trace_Memo->document()->firstBlock().text().toStdString());
}

TEST(TraceSaver, AtMostOneSavePerIntervalAndTheWholeTraceAtTheEnd)
{
    TempWorkDir dir;
    TTrace_Form form(false);
    // Saves are limited to one per 200 ms interval.
    TTraceSaver saver(200);
    M.SetSink(&form);
    M.SetSaveRequest([&] { saver.Request(); });
    M.SetAlertHandler([](const std::string&) {});
    for (int i = 0; i < 1000; ++i)
        M.Warning("burst", i);
    // The first request saves at once. The other 999 requests within the interval wait, so the
    // last warning is not in the file yet.
    EXPECT_EQ(1, saver.SavesDone()); // the first warning saved at once
    EXPECT_EQ(std::string::npos, TempWorkDir::ReadFile("trace.txt").find("burst 999"));
    QElapsedTimer t;
    t.start();
    // The delayed save runs from the event loop, so the loop is pumped for up to 3 s until it
    // happens.
    while (saver.SavesDone() < 2 && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(2, saver.SavesDone());
    EXPECT_NE(std::string::npos, TempWorkDir::ReadFile("trace.txt").find("burst 999\r\n"));
    M.Error("final");
    // Flush writes the whole trace at once, without waiting for the interval.
    saver.Flush();
    EXPECT_NE(std::string::npos, TempWorkDir::ReadFile("trace.txt").find("final\r\n"));
    // M is global, so its hooks are reset before the local form and saver are destroyed.
    M.SetSaveRequest(nullptr);
    M.SetSink(nullptr);
    M.SetAlertHandler(nullptr);
}

TEST(AlertWindow, OneWindowCountsErrorsUntilAcknowledged)
{
    TAlertWindow alert;
    alert.Show("first");
    // A second error reuses the same window, raises its count and shows the latest text.
    alert.Show("second");
    EXPECT_TRUE(alert.isVisible());
    EXPECT_EQ(2, alert.Count());
    EXPECT_EQ("second", alert.LatestText().toStdString());
    EXPECT_FALSE(alert.isModal());
}

} // namespace
