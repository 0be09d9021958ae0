// Stores built from inline XML in a temporary directory.
#pragma once

#include "store/lxmldbmanager_unit.h"
#include "temp_dir.h"
#include "trace_capture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

// The worked example: two clients, the first with two addresses.
inline const char* const kExampleXml = R"(<?xml version="1.0" encoding="utf-8"?>
<quorvel>
  <clients>
    <client code="0012">
      <code>0012</code>
      <societe>PHARMACIE DU PORT</societe>
      <minorer>oui</minorer>
      <adresses>
        <adresse index="1"><tag>facturation</tag><ville>DAKAR</ville></adresse>
        <adresse index="2"><tag>livraison</tag><ville>THIES</ville></adresse>
      </adresses>
    </client>
    <client code="0013">
      <code>0013</code>
      <societe>CLINIQUE NORD</societe>
      <minorer>non</minorer>
    </client>
  </clients>
</quorvel>
)";

class StoreTest : public ::testing::Test {
protected:
    std::unique_ptr<TXMLDBManager> Open(const std::string& xml, const std::string& name = "Clients.xml")
    {
        std::ofstream(name, std::ios::binary) << xml;
        auto store = std::make_unique<TXMLDBManager>(name);
        EXPECT_TRUE(store->Loaded()) << store->LoadError();
        return store;
    }
    // Runs f and returns what it wrote on standard output.
    template <typename F> std::string Stdout(F f)
    {
        ::testing::internal::CaptureStdout();
        f();
        return ::testing::internal::GetCapturedStdout();
    }
    TempWorkDir fDir;
    TraceCapture fTrace;
};
