/*
 * Checks that a name is held by one SingleInstance at a time, inside one process as well as
 * between two, and that it is free again once the holder is gone.
 */
#include "corvane/platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using corvane::platform::SingleInstance;

TEST(SingleInstance, FirstInstanceTakesTheLockAndKeepsIt)
{
    SingleInstance first("rasqed32");
    EXPECT_FALSE(first.anotherIsRunning());
    EXPECT_FALSE(first.anotherIsRunning());
    {
        // Locks that belong to the whole process, such as fcntl record locks, would not clash
        // here.
        SingleInstance second("rasqed32");
        EXPECT_TRUE(second.anotherIsRunning());
        SingleInstance other("Verlot32");
        EXPECT_FALSE(other.anotherIsRunning());
    }
}

TEST(SingleInstance, LockIsFreedWhenTheObjectGoes)
{
    {
        SingleInstance first("trellon32");
        ASSERT_FALSE(first.anotherIsRunning());
    }
    SingleInstance again("trellon32");
    EXPECT_FALSE(again.anotherIsRunning());
}

TEST(SingleInstance, AnotherProcessHoldingTheLockIsSeen)
{
    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child reports by a single byte and leaves through _exit, so no destructor runs and
        // its lock goes with the process.
        SingleInstance mine("Verlot32");
        const char state = mine.anotherIsRunning() ? 'n' : 'y';
        (void)!::write(toParent[1], &state, 1);
        char go = 0;
        (void)!::read(toChild[0], &go, 1); // hold the lock until the parent has looked
        ::_exit(0);
    }
    char state = 0;
    // Blocks until the child has tried for the lock, so no sleep is needed.
    ASSERT_EQ(::read(toParent[0], &state, 1), 1);
    ASSERT_EQ(state, 'y');
    {
        SingleInstance mine("Verlot32");
        EXPECT_TRUE(mine.anotherIsRunning());
    }
    const char go = 'g';
    ASSERT_EQ(::write(toChild[1], &go, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    SingleInstance mine("Verlot32");
    EXPECT_FALSE(mine.anotherIsRunning());
    for (const int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        ::close(fd);
}

TEST(SingleInstance, NamesThatAreNoFileNamesStillWork)
{
    SingleInstance odd("../../x/y z");
    EXPECT_FALSE(odd.anotherIsRunning());
    // Both objects must arrive at the same lock, however the name is altered.
    SingleInstance same("../../x/y z");
    EXPECT_TRUE(same.anotherIsRunning());
}
