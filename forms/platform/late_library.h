#pragma once
// Shared libraries that only the end of a game needs (the label's font renderer and font finder) are loaded
// when they are needed and unloaded when they are done with, so that neither start-up nor the rest of the game
// pays for them. A platform that loads no libraries late links them instead and leaves this header unused.

namespace platform {

class LateLibrary {
public:
    // Loads the library by its file name (a soname on Linux); loaded() is false when it cannot be had.
    explicit LateLibrary(const char* file);
    ~LateLibrary();  // unloads it, with what only it needed
    LateLibrary(const LateLibrary&) = delete;
    LateLibrary& operator=(const LateLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // The address of an exported function or object, null when the library has none of that name.
    void* symbol(const char* name) const;

private:
    void* handle_ = nullptr;
};

}  // namespace platform
