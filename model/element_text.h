// A text field of an element (its text, its profile name) as a std::string
// that costs one pointer while it was never given a text, which most
// elements never are. It reads as a `const std::string&` and takes the
// std::string operations the program uses, with their meaning; Edit() gives
// the string itself for changes in place.
//
// References and pointers into the text stay valid as those into a
// std::string do: once the text was set, its string lives as long as the
// field (clearing or assigning an empty text keeps it). A reference taken
// while the field never held a text is a reference to an empty string that
// the field does not change.
//
// Elements read in bulk may take their strings from the element arena that
// made them (assign with an arena), which saves a heap allocation each; such
// a string keeps the same promise.
#pragma once

#include "model/element_arena.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

class CElementText {
public:
    using size_type = std::string::size_type;
    using const_iterator = std::string::const_iterator;
    static constexpr size_type npos = std::string::npos;

    CElementText() = default;
    explicit CElementText(const std::string& text) { assign(text); }
    explicit CElementText(std::string&& text) { assign(std::move(text)); }
    explicit CElementText(const char* text) { assign(std::string_view(text)); }
    explicit CElementText(std::string_view text) { assign(text); }
    CElementText(const CElementText& other) { assign(other.str()); }
    CElementText(CElementText&& other) noexcept = default;
    ~CElementText() = default;

    CElementText& operator=(const CElementText& other) { return assign(other.str()); }
    CElementText& operator=(CElementText&& other) { return assign(other.str()); }
    CElementText& operator=(const std::string& text) { return assign(text); }
    CElementText& operator=(std::string&& text) { return assign(std::move(text)); }
    CElementText& operator=(const char* text) { return assign(std::string_view(text)); }
    CElementText& operator=(std::string_view text) { return assign(text); }
    CElementText& operator=(char c) { return assign(std::string_view(&c, 1)); }

    CElementText& assign(std::string_view text)
    {
        if (text_)
            text_->assign(text);
        else if (!text.empty())
            text_.Own(std::make_unique<std::string>(text));
        return *this;
    }
    CElementText& assign(const std::string& text) { return assign(std::string_view(text)); }
    CElementText& assign(std::string&& text)
    {
        if (text_)
            *text_ = std::move(text);
        else if (!text.empty())
            text_.Own(std::make_unique<std::string>(std::move(text)));
        return *this;
    }
    // As assign(text), with a string that `arena` makes when the field has
    // none yet.
    CElementText& assign(std::string&& text, CElementArena& arena)
    {
        if (text_ || text.empty())
            return assign(std::move(text));
        text_.Keep(arena.MakeText(std::move(text)));
        return *this;
    }
    CElementText& assign(const char* text, size_type count) { return assign(std::string_view(text, count)); }
    template <typename Iterator>
    CElementText& assign(Iterator first, Iterator last)
    {
        return assign(std::string(first, last));
    }

    // The text as a std::string (an empty one while there is none).
    const std::string& str() const { return text_ ? *text_ : Empty(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }

    // The string to change in place, made when there is none.
    std::string& Edit()
    {
        if (!text_)
            text_.Own(std::make_unique<std::string>());
        return *text_;
    }

    bool empty() const { return !text_ || text_->empty(); }
    size_type size() const { return text_ ? text_->size() : 0; }
    size_type length() const { return size(); }
    size_type capacity() const { return text_ ? text_->capacity() : 0; }
    const char* c_str() const { return str().c_str(); }
    const char* data() const { return str().data(); }
    char operator[](size_type index) const { return str()[index]; }
    char front() const { return str().front(); }
    char back() const { return str().back(); }
    const_iterator begin() const { return str().begin(); }
    const_iterator end() const { return str().end(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    template <typename... Args>
    size_type find(Args&&... args) const
    {
        return str().find(std::forward<Args>(args)...);
    }
    template <typename... Args>
    size_type rfind(Args&&... args) const
    {
        return str().rfind(std::forward<Args>(args)...);
    }
    template <typename... Args>
    size_type find_first_of(Args&&... args) const
    {
        return str().find_first_of(std::forward<Args>(args)...);
    }
    template <typename... Args>
    size_type find_first_not_of(Args&&... args) const
    {
        return str().find_first_not_of(std::forward<Args>(args)...);
    }
    template <typename... Args>
    size_type find_last_of(Args&&... args) const
    {
        return str().find_last_of(std::forward<Args>(args)...);
    }
    template <typename... Args>
    size_type find_last_not_of(Args&&... args) const
    {
        return str().find_last_not_of(std::forward<Args>(args)...);
    }
    template <typename... Args>
    int compare(Args&&... args) const
    {
        return str().compare(std::forward<Args>(args)...);
    }
    std::string substr(size_type position = 0, size_type count = npos) const { return str().substr(position, count); }
    bool starts_with(std::string_view prefix) const { return str().starts_with(prefix); }
    bool starts_with(char c) const { return str().starts_with(c); }
    bool ends_with(std::string_view suffix) const { return str().ends_with(suffix); }
    bool ends_with(char c) const { return str().ends_with(c); }

    void clear()
    {
        if (text_)
            text_->clear();
    }
    template <typename... Args>
    CElementText& append(Args&&... args)
    {
        Edit().append(std::forward<Args>(args)...);
        return *this;
    }
    CElementText& operator+=(std::string_view text) { return append(text); }
    CElementText& operator+=(char c)
    {
        Edit().push_back(c);
        return *this;
    }
    void push_back(char c) { Edit().push_back(c); }
    void swap(std::string& other) { Edit().swap(other); }

    friend bool operator==(const CElementText& a, const CElementText& b) { return a.str() == b.str(); }
    friend bool operator==(const CElementText& a, std::string_view b) { return std::string_view(a.str()) == b; }
    friend bool operator==(const CElementText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const CElementText& a, const char* b) { return std::string_view(a.str()) == b; }
    friend std::strong_ordering operator<=>(const CElementText& a, const CElementText& b)
    {
        return a.str() <=> b.str();
    }
    friend std::strong_ordering operator<=>(const CElementText& a, std::string_view b)
    {
        return std::string_view(a.str()) <=> b;
    }

    friend std::string operator+(const CElementText& a, const CElementText& b) { return a.str() + b.str(); }
    friend std::string operator+(const CElementText& a, std::string_view b) { return std::string(a.str()).append(b); }
    friend std::string operator+(const CElementText& a, const std::string& b) { return a.str() + b; }
    friend std::string operator+(const CElementText& a, const char* b) { return a.str() + b; }
    friend std::string operator+(const CElementText& a, char b) { return a.str() + b; }
    friend std::string operator+(std::string_view a, const CElementText& b) { return std::string(a).append(b.str()); }
    friend std::string operator+(const std::string& a, const CElementText& b) { return a + b.str(); }
    friend std::string operator+(std::string&& a, const CElementText& b) { return std::move(a.append(b.str())); }
    friend std::string operator+(const char* a, const CElementText& b) { return a + b.str(); }
    friend std::string operator+(char a, const CElementText& b) { return a + b.str(); }
    friend std::ostream& operator<<(std::ostream& out, const CElementText& text) { return out << text.str(); }

private:
    static const std::string& Empty()
    {
        static const std::string empty;
        return empty;
    }

    // The field's string, if it has one: its own on the heap, or one that
    // an element arena made, which the low bit of the address marks.
    class COwnedString {
    public:
        COwnedString() = default;
        COwnedString(COwnedString&& other) noexcept
            : bits_(std::exchange(other.bits_, 0))
        {
        }
        COwnedString& operator=(COwnedString&&) = delete;
        ~COwnedString()
        {
            if (bits_ & kArenaBit)
                CElementArena::ReleaseText(get());
            else
                delete get();
        }

        explicit operator bool() const { return bits_ != 0; }
        std::string& operator*() const { return *get(); }
        std::string* operator->() const { return get(); }

        // Only for a field without a string.
        void Own(std::unique_ptr<std::string> text) { bits_ = reinterpret_cast<std::uintptr_t>(text.release()); }
        void Keep(std::string* arenaText) { bits_ = reinterpret_cast<std::uintptr_t>(arenaText) | kArenaBit; }

    private:
        static constexpr std::uintptr_t kArenaBit = 1;
        std::string* get() const { return reinterpret_cast<std::string*>(bits_ & ~kArenaBit); }

        std::uintptr_t bits_ = 0;
    };

    COwnedString text_;
};
