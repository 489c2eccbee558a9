#pragma once
// The suite laid out on the test's sandbox with the demo game installation, the library started
// as rasqed32 starts it, and an explorer window loaded with a given command line. Every box and
// modal window must be scripted; the program's end becomes an exception.
#include "BoxScript.h"

#include "corvane/demo/ResourceFileWriter.h"
#include "corvane/platform/ItemModels.h"
#include "corvane/platform/ListView.h"
#include "corvane/platform/Paths.h"
#include "corvane/platform/PictureButtonBar.h"
#include "corvane/platform/StatusBar.h"
#include "corvane/platform/TreeNodesModel.h"
#include "corvane/platform/TreeView.h"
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

namespace corvane::rasq::ui::test {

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
