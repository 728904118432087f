/* dialog_fixture.h - the common-dialog tests' fixture: a scratch folder as drive X:, the
 * configuration server, and a user who answers from a script. */
#pragma once

#include <string>
#include <vector>

#include "os_answer.h"
#include "os_window.h"
#include "server_fixture.h"

class DialogTest : public ServerTest {
protected:
    void TearDown() override {
        ov::os::resetAnswerer();
        ServerTest::TearDown();
    }
    /* Queues the user's answers, one an item. */
    void answer(const std::vector<std::string>& answers) {
        for (const std::string& a : answers)
            ov::os::addAnswer(ov::os::fromDisk(a));
    }
    /* The captions of the message boxes shown so far. */
    std::vector<std::string> boxes(const char* kind = "message") {
        std::vector<std::string> out;
        for (const auto& entry : ov::os::transcript())
            if (entry.question.kind == ov::os::fromDisk(kind))
                out.push_back(ov::os::toDisk(entry.question.caption) + ": " +
                              ov::os::toDisk(entry.question.text));
        return out;
    }
};
