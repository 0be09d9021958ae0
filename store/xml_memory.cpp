// Region allocator for pugixml. Blocks up to kMaxPooled bytes are cut from 64 MB regions
// (advised for huge pages) and recycled by size; larger blocks get a mapping of their own.
// Regions are never returned to the system: the customer file's size is stable, and the
// freed blocks serve the next load or the next pages of the same document.
#include "store/xml_memory.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <unordered_map>
#include <vector>

namespace {
constexpr size_t kRegion = size_t{64} << 20;
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kMaxPooled = size_t{1} << 20;
constexpr size_t kHeader = 16; // keeps the block's size; keeps blocks 16-byte aligned
constexpr size_t kGranule = 64;

struct Pool {
    char* next = nullptr;
    size_t left = 0;
    std::unordered_map<size_t, std::vector<char*>> freeBlocks; // by total size
};

Pool& ThePool()
{
    static Pool* pool = new Pool(); // lives to the end of the process
    return *pool;
}

char* MapAdvised(size_t size)
{
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    ::madvise(p, size, MADV_HUGEPAGE);
    return static_cast<char*>(p);
}

void* Allocate(size_t size)
{
    const size_t total = (size + kHeader + kGranule - 1) / kGranule * kGranule;
    char* block = nullptr;
    if (total > kMaxPooled) {
        block = MapAdvised(total);
    } else {
        Pool& pool = ThePool();
        auto& reuse = pool.freeBlocks[total];
        if (!reuse.empty()) {
            block = reuse.back();
            reuse.pop_back();
        } else {
            if (pool.left < total) {
                // A fresh region aligned on a huge page, so every 2 MB of it can be one page.
                char* raw = MapAdvised(kRegion + kHugePage);
                if (!raw)
                    return nullptr;
                const uintptr_t aligned = (reinterpret_cast<uintptr_t>(raw) + kHugePage - 1) & ~(kHugePage - 1);
                pool.next = reinterpret_cast<char*>(aligned);
                pool.left = kRegion;
            }
            block = pool.next;
            pool.next += total;
            pool.left -= total;
        }
    }
    if (!block)
        return nullptr;
    *reinterpret_cast<size_t*>(block) = total;
    return block + kHeader;
}

void Deallocate(void* ptr)
{
    if (!ptr)
        return;
    char* block = static_cast<char*>(ptr) - kHeader;
    const size_t total = *reinterpret_cast<size_t*>(block);
    if (total > kMaxPooled)
        ::munmap(block, total);
    else
        ThePool().freeBlocks[total].push_back(block);
}
} // namespace

void UseHugePageXmlMemory()
{
    pugi::set_memory_management_functions(Allocate, Deallocate);
}
