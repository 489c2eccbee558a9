/*
 * Walks the drives for Descent directories and offers to register a version in each one found.
 * SearchDrives starts one SearchPaths walk per drive, and the walk passes its directories to
 * offer, which runs the detection and opens a VerlotEXE dialog on a hit. Everything happens in one
 * blocking call, so events are handled only when offer yields or a dialog is open. Closing the
 * window sets AssMode to AssDecide, which the walk polls as its stop signal.
 */
#include "corvane/verlot/VerlotAutoS.h"

#include "corvane/platform/Dialogs.h"
#include "corvane/platform/TwipsLayout.h"
#include "corvane/support/Procedures.h"
#include "corvane/support/Startup.h"
#include "corvane/support/WindowServices.h"
#include "corvane/verlot/AutoSearch.h"
#include "corvane/verlot/Register.h"
#include "corvane/verlot/VerlotEXE.h"
#include "corvane/verlot/WindowHelpers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace corvane::verlot {

VerlotAutoS::VerlotAutoS(VerlotState& state, QWidget* parent) : QWidget(parent), state_(state)
{
    setObjectName("VerlotAutoS");
    setWindowTitle("Searching...");
    platform::fixWindow(*this, 7800, 615, platform::WindowKind::Dialog);
    Picture1 = platform::makeControl<QLabel>(this, "Picture1", {60, 60, 480, 480});
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32));
    Label1 = platform::makeControl<QLabel>(this, "Label1", {660, 30, 5640, 255},
                                           "Searching for Descent versions...");
    Label2 = platform::makeControl<QLabel>(this, "Label2", {660, 300, 5640, 255});
    CommandCancel = platform::makeControl<QPushButton>(this, "CommandCancel",
                                                       {6480, 120, 1215, 375}, "&Cancel");
    CommandCancel->setDefault(true);
    // Stays hidden: fillVersionList needs a list to fill, and offer uses only its return value.
    ListEXEs = new QListWidget(this);
    ListEXEs->setObjectName("ListEXEs");
    ListEXEs->hide();
    connect(CommandCancel, &QPushButton::clicked, this, &QWidget::close);
    support::ApplyFont(this);

    SearchGoing = true;
    state_.SearchOpen = true;
    ScanCount = FoundCount = 0;
}

VerlotAutoS::~VerlotAutoS()
{
    state_.SearchOpen = false;
}

void VerlotAutoS::offer(const std::string& directory, const std::vector<ListedFile>& files)
{
    Label2->setText(QString::fromStdString(support::RemoveBackslash(directory)));
    // Paints at once, because the event loop is not reached until after the detection below.
    Label2->repaint();
    if (fillVersionList(*ListEXEs, detectInListing(state_, files))) {
        // Counts directories for the summary. It is not state_.FoundCount, against which VerlotEXE
        // checks the chosen row.
        ++FoundCount;
        VerlotEXE exe(state_, this);
        // Must be set before initlist, which scans the directory named in tag.
        exe.tag = directory;
        exe.Label1->setText(
            QString::fromStdString("Descent in " + support::UpperLetters(directory)));
        exe.CommandSkip->setText("&Skip");
        exe.repaint();
        exe.initlist();
        platform::dialogs().execWindow(&exe, "VerlotEXE");
    }
    // One yield per directory: this is when a click on "&Cancel" is handled.
    QCoreApplication::processEvents();
}

void VerlotAutoS::SearchPaths(const std::string& directory)
{
    QPointer<VerlotAutoS> self(this);
    WalkVisitor visitor;
    visitor.cancelled = [&] {
        // Comes first: if closing has deleted the window, state_ and SearchGoing are gone with it
        // and must not be read.
        if (!self)
            return true;
        if (state_.AssMode == AssDecide) {
            SearchGoing = false;
            return true;
        }
        return false;
    };
    visitor.visit = [&](const std::string& dir, const std::vector<ListedFile>& files) {
        ++ScanCount;
        offer(dir, files);
    };
    walkTree(directory, visitor);
}

void VerlotAutoS::SearchDrives()
{
    QPointer<VerlotAutoS> self(this);
    for (const char letter : searchDrives()) {
        // The letter C becomes the root path "C:\".
        SearchPaths(std::string(1, letter) + ":\\");
        // The walk may have ended because the window was deleted, so no member may be touched
        // before this test.
        if (!self)
            return;
        if (state_.AssMode == AssDecide) {
            SearchGoing = false;
            return; // closed meanwhile: it stays closed, no summary
        }
    }
    // Reached only if the window was not closed during the walk. It now stays up with the summary
    // until the button, renamed but still connected to close(), is pressed.
    CommandCancel->setText("&OK");
    Label1->setText("Search process completed!");
    Label2->setText(QString::fromStdString(std::to_string(ScanCount) + " directories scanned, " +
                                           std::to_string(FoundCount) +
                                           " directories with Descent found"));
}

void VerlotAutoS::keyPressEvent(QKeyEvent* event)
{
    // The button is the window's default and cancel button: Enter and Escape press it.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CommandCancel->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void VerlotAutoS::closeEvent(QCloseEvent* event)
{
    // Does two jobs: it stops a walk still under way and sends runLoop back to its decision.
    // Clearing SearchOpen ends the wait in breatheWhile.
    state_.AssMode = AssDecide;
    state_.SearchOpen = false;
    SearchGoing = false;
    event->accept();
}

} // namespace corvane::verlot
