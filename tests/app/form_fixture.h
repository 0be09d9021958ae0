// A started operator window in a temporary working directory, its trace captured.
#pragma once

#include "app/Quorvel_Server_unit.h"
#include "temp_dir.h"
#include "trace_capture.h"

#include <QPlainTextEdit>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

// Each test gets a temporary working directory, a trace capture and a window. fDir is declared
// first, so it is destroyed last, after the window and the capture are gone.
class FormTest : public ::testing::Test {
protected:
    // Starts the window on clientsXml (the file of that name in tests/data, or inline XML
    // when it starts with '<').
    void Start(const std::string& clientsXml = "<quorvel><clients/></quorvel>",
               const std::string& ini = "[general]\r\nClientsServerPort=0\r\nCopieMailSituation=copie@pharma.fr\r\n")
    {
        std::filesystem::create_directory("Data");
        // A leading '<' marks inline XML; any other value names a file in the test data directory.
        if (!clientsXml.empty() && clientsXml[0] == '<')
            std::ofstream("Data/Clients.xml") << clientsXml;
        else
            std::filesystem::copy_file(std::string(QUORVEL_TEST_DATA_DIR) + "/" + clientsXml, "Data/Clients.xml");
        std::ofstream("Data/Parametres.ini") << ini;
        // The Doublons.db file is written with only a "Code" header line.
        std::ofstream("Data/Doublons.db") << "Code\r\n";
        fForm = std::make_unique<TClients_Form>();
        // The global Clients_Form points at this fixture's window while it lives, and TearDown
        // clears it once the window is destroyed.
        Clients_Form = fForm.get();
        // A failed ASSERT inside a helper only returns from Start, so a test carries on after a
        // failed start unless it checks for the failure itself.
        ASSERT_TRUE(fForm->FormCreate()) << fForm->StartupError();
    }
    void TearDown() override
    {
        fForm.reset();
        Clients_Form = nullptr;
    }
    std::string Ask(const std::string& id, const std::string& msg, const std::string& ip = "10.0.0.1")
    {
        return onReceiveClients(id, msg, ip);
    }
    std::vector<std::string> MemoLines() const
    {
        std::vector<std::string> out;
        QTextDocument* doc = fForm->Clients_Memo->document();
        // A QTextDocument always holds at least one block, so without this check an empty memo
        // would come back as one empty line.
        if (doc->isEmpty())
            return out;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            out.push_back(b.text().toStdString());
        return out;
    }

    TempWorkDir fDir;
    TraceCapture fTrace;
    std::unique_ptr<TClients_Form> fForm;
};
