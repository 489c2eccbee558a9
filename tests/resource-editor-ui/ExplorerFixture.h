#pragma once
// The suite laid out on the test's sandbox with the demo game installation, the library started
// as rasqed32 starts it, and an explorer window loaded with a given command line. Every box and
// modal window must be scripted; the program's end becomes an exception.
#include "BoxScript.h"

#include "corvane/demo/ResourceFileWriter.h"
#include "corvane/formats/ByteReader.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/Paths.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/TreeNodesModel.h"
#include "corvane/platform/TreeView.h"
#include "corvane/rasq/Parser.h"
#include "corvane/rasq/ui/RasqMain.h"
#include "corvane/rasq/ui/RasqMainForm.h"
#include "corvane/support/GameLookup.h"
#include "corvane/support/PreviewLink.h"
#include "corvane/support/Procedures.h"
#include "corvane/testing/Sandbox.h"
#include "corvane/testing/SuiteSandbox.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace corvane::rasq::ui::test {

// Another program's edits of a resource file whose tables state holds, one record of a block
// whose records follow each other (an HXM block, or a HAM or V-HAM block of its own count):
// where record i lies, the file without it, and the file with a record put in before it; the
// count follows. Plain files only (an archive entry's size is not kept).
inline std::pair<std::size_t, std::size_t> recordSpan(const RasqState& s, const BlockRecord& b,
                                                      int i)
{
    const auto at = ElementOffset(s, b, i);
    const auto end = i + 1 < b.Count ? ElementOffset(s, b, i + 1) : b.EndOffset;
    return {static_cast<std::size_t>(at), static_cast<std::size_t>(end - at)};
}
inline std::string recordOf(const std::string& file, const RasqState& s, const BlockRecord& b,
                            int i)
{
    const auto [at, size] = recordSpan(s, b, i);
    return file.substr(at, size);
}
inline std::string withoutRecord(std::string file, const RasqState& s, const BlockRecord& b, int i)
{
    const auto [at, size] = recordSpan(s, b, i);
    file.erase(at, size);
    formats::pokeU32(file, static_cast<std::size_t>(b.CountOffset),
                     static_cast<std::uint32_t>(b.Count - 1));
    return file;
}
inline std::string withRecordBefore(std::string file, const RasqState& s, const BlockRecord& b,
                                    int i, const std::string& record)
{
    file.insert(recordSpan(s, b, i).first, record);
    formats::pokeU32(file, static_cast<std::size_t>(b.CountOffset),
                     static_cast<std::uint32_t>(b.Count + 1));
    return file;
}

class ExplorerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto r = corvane::testing::installSuite();
        ASSERT_TRUE(r.ok) << (r.messages.empty() ? "" : r.messages.front());
        setIdentity(ctx.lib);
        support::InitKobal(ctx);
        support::init_descent(ctx);
        program = std::make_unique<RasqProgram>(ctx, ctx.lib.DataDir);
        ASSERT_TRUE(initBlockTypesChecked(program->state()));
    }
    void TearDown() override { window.reset(); }

    // The window, loaded with the command line.
    RasqMainForm& open(std::vector<std::string> commandLine = {})
    {
        window = std::make_unique<RasqMainForm>(*program, std::move(commandLine));
        window->resize(840, 640);
        window->load();
        window->show();
        QApplication::processEvents();
        return *window;
    }

    // A resource file on drive C, by its Windows path and its host path.
    static std::string writeC(const std::string& relative, const std::string& bytes)
    {
        return testing::writeOnDriveC(relative, bytes);
    }

    RasqState& state() { return program->state(); }
    std::vector<std::string> treeKeys() const
    {
        std::vector<std::string> keys;
        window->treeNodes->forEachNode([&](const QString& k) { keys.push_back(k.toStdString()); });
        return keys;
    }
    std::string cell(int row, int column) const
    {
        return window->listItems->cellText(row, column).toStdString();
    }
    // Parses the current file, a copy of a real one at host path copy. A file the description
    // refuses by design (an earlier HAM such as the demo's, an unsigned V-HAM) must be refused
    // with its box: true then, and the caller goes on with the next file.
    bool parsedOrRefusedByDesign(const std::filesystem::path& copy)
    {
        auto& s = state();
        std::int32_t version = 0;
        const auto refused =
            testing::refusedByDesign(testing::readFile(copy), s.currentFile()->HogOffset, &version);
        if (!refused.empty())
            boxes.expectErrorBox();
        boxes.errorBoxes.clear();
        InitRasq(s, *s.currentFile());
        if (refused.empty())
            return false;
        SCOPED_TRACE(copy.string() + " " + refused);
        EXPECT_EQ(s.AssistScreen, 1);
        EXPECT_EQ(boxes.errorBoxes.size(), 1u);
        if (version != 0 && !boxes.errorBoxes.empty()) {
            EXPECT_NE(boxes.errorBoxes[0].find("HAM version not supported"), std::string::npos);
            EXPECT_NE(boxes.errorBoxes[0].find("version 3"), std::string::npos);
        }
        boxes.errorBoxes.clear();
        s.AssistScreen = 0;
        return true;
    }
    std::string treeText(const std::string& key) const
    {
        return window->treeNodes->textOf(QString::fromStdString(key)).toStdString();
    }
    std::string status(int panel) const { return window->MainStatus->text(panel).toStdString(); }
    bool iconEnabled(int i) const
    {
        return window->HIcon[static_cast<std::size_t>(i)]->isEnabled();
    }
    // Selects a list row as a click does.
    void clickRow(int row)
    {
        window->HAM_Elements->selectRow(row);
        window->HAM_Elements_ItemClick();
    }

    support::SupportContext ctx;
    BoxScript boxes{ctx};
    std::unique_ptr<RasqProgram> program;
    std::unique_ptr<RasqMainForm> window;
};

} // namespace corvane::rasq::ui::test
