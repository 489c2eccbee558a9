// libFuzzer copies each input into a block of its own (new[] before the run, delete[] after it)
// so that reads past either end are reported. ASan maps every block above 128 KB afresh, and on a
// virtual machine faulting in a few megabytes of copy and shadow took tens of milliseconds, far
// more than the targets' own work. The linker sends libFuzzer's new[] and delete[] here: a large
// block asked for outside the target's run lies at the end of a region that stays mapped, with
// the bytes around it poisoned as ASan's red zones are. The target's own allocations still go to
// ASan, so that LeakSanitizer sees them.
#include <sanitizer/allocator_interface.h>
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

extern "C" void* __real__Znam(std::size_t size);
extern "C" void __real__ZdaPv(void* block);
extern "C" void __real__ZdaPvm(void* block, std::size_t size);
extern "C" int __real_LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

constexpr std::size_t Smallest = std::size_t{256} << 10;
constexpr std::size_t HugePage = std::size_t{2} << 20;
// Room for the largest input the fuzz runs take (-max_len) and a poisoned tail.
constexpr std::size_t RegionSize = std::size_t{32} << 20;
constexpr std::size_t Tail = 4096;

std::atomic<bool> inRun{false};

class Region
{
public:
    void* take(std::size_t size)
    {
        if (size > RegionSize - Tail || busy_.exchange(true))
            return nullptr;
        if (!base_ && !map()) {
            busy_ = false;
            return nullptr;
        }
        auto* block = base_ + ((RegionSize - Tail - size) & ~std::size_t{15});
        ASAN_UNPOISON_MEMORY_REGION(block, size);
        return block;
    }

    bool give(void* block)
    {
        auto* at = static_cast<std::uint8_t*>(block);
        if (!base_ || at < base_ || at >= base_ + RegionSize)
            return false;
        ASAN_POISON_MEMORY_REGION(base_, RegionSize);
        busy_ = false;
        return true;
    }

private:
    bool map()
    {
        // Aligned to a huge page, so that the kernel may back the region with few pages.
        void* mapped = ::mmap(nullptr, RegionSize + HugePage, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapped == MAP_FAILED)
            return false;
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const auto aligned = (start + HugePage - 1) & ~(HugePage - 1);
        if (aligned != start)
            ::munmap(mapped, aligned - start);
        if (const std::size_t after = start + HugePage - aligned)
            ::munmap(reinterpret_cast<void*>(aligned + RegionSize), after);
        base_ = reinterpret_cast<std::uint8_t*>(aligned);
        ::madvise(base_, RegionSize, MADV_HUGEPAGE);
        ASAN_POISON_MEMORY_REGION(base_, RegionSize);
        return true;
    }

    std::uint8_t* base_ = nullptr;
    std::atomic<bool> busy_{false};
};

// libFuzzer keeps one block for the current input for the whole process and one copy per run.
std::array<Region, 2> regions;

bool giveBack(void* block)
{
    for (Region& region : regions)
        if (region.give(block))
            return true;
    return false;
}

// Blocks that do go to ASan, the corpus's own copies of the inputs above all, are mapped afresh
// too: huge pages cut their faults where the kernel can give them.
void adviseHugePages(const volatile void* block, std::size_t size)
{
    if (size < 2 * HugePage)
        return;
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    const auto begin = (at + HugePage - 1) & ~(HugePage - 1);
    const auto end = (at + size) & ~(HugePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void ignoreFree(const volatile void*) {}

const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(adviseHugePages, ignoreFree);

} // namespace

extern "C" void* __wrap__Znam(std::size_t size)
{
    if (size >= Smallest && !inRun.load(std::memory_order_relaxed))
        for (Region& region : regions)
            if (void* block = region.take(size))
                return block;
    return __real__Znam(size);
}

extern "C" void __wrap__ZdaPv(void* block)
{
    if (!giveBack(block))
        __real__ZdaPv(block);
}

extern "C" void __wrap__ZdaPvm(void* block, std::size_t size)
{
    if (!giveBack(block))
        __real__ZdaPvm(block, size);
}

extern "C" int __wrap_LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    inRun.store(true, std::memory_order_relaxed);
    const int result = __real_LLVMFuzzerTestOneInput(data, size);
    inRun.store(false, std::memory_order_relaxed);
    return result;
}
