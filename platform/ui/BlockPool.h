#pragma once
// Blocks of one size kept per thread for reuse. Views, layers and their helpers come and go by the
// thousand as table rows are built and dropped; the blocks they let go serve the next ones
// without a trip through malloc's bins. Each thread keeps a bounded number per size and hands
// them back when it ends; a block let go after that goes straight back to the heap. Built with
// AddressSanitizer, every block comes from and goes back to the heap, so use-after-free is seen.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace ui::detail {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPoolBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPoolBlocks = false;
#else
inline constexpr bool kPoolBlocks = true;
#endif
#else
inline constexpr bool kPoolBlocks = true;
#endif

template <std::size_t Size>
class FreeBlocks {
public:
    static void* take() {
        if constexpr (kPoolBlocks) {
            [[maybe_unused]] Keeper& made = keeper;  // on first use: it hands the blocks back at the thread's end
            if (Node* n = head) {
                head = n->next;
                --count;
                return n;
            }
        }
        return ::operator new(Size);
    }
    static void give(void* p) {
        if (!kPoolBlocks || ended || count >= kKept) return ::operator delete(p, Size);
        [[maybe_unused]] Keeper& made = keeper;
        head = new (p) Node{head};
        ++count;
    }

private:
    struct Node {
        Node* next;
    };
    static_assert(Size >= sizeof(Node));
    static constexpr std::size_t kKept = 512;
    struct Keeper {
        ~Keeper() {
            ended = true;
            while (Node* n = head) {
                head = n->next;
                ::operator delete(n, Size);
            }
            count = 0;
        }
    };
    // Plain values, readable until the thread is gone, even after the keeper's end.
    static inline thread_local Node* head = nullptr;
    static inline thread_local std::size_t count = 0;
    static inline thread_local bool ended = false;
    static inline thread_local Keeper keeper;
};

// For std::allocate_shared: single objects (with their count) of up to 1 KiB come from the pool.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}

    static constexpr bool kPooled = sizeof(T) <= 1024 && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    T* allocate(std::size_t n) {
        if constexpr (kPooled)
            if (n == 1) return static_cast<T*>(FreeBlocks<sizeof(T)>::take());
        return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{alignof(T)}));
    }
    void deallocate(T* p, std::size_t n) {
        if constexpr (kPooled)
            if (n == 1) return FreeBlocks<sizeof(T)>::give(p);
        ::operator delete(p, n * sizeof(T), std::align_val_t{alignof(T)});
    }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};

}  // namespace ui::detail
