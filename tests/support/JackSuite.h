#pragma once

#include "support/JackServer.h"

#include <gtest/gtest.h>

// A test suite whose tests share one JACK test server, started once for the suite: starting a
// server takes seconds, and every test of such a suite needs one.
class JackSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new JackServer();
        started = server->start();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    static inline JackServer *server = nullptr;
    static inline bool started = false;
};
