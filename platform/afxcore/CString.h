// The class library's single-byte string. Backed by std::string; converts to
// LPCSTR implicitly as the original does, so it passes straight to the C API.
#pragma once

#include "platform/win32/types.h"

#include <string>
#include <string_view>

// Holds its text in one std::string, so copying, moving and freeing come from that member.
// Wherever the inline code here takes a const char*, a null pointer counts as empty text, so
// callers may pass one without testing it first.
class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}
    // Copies exactly length bytes and does not stop at a NUL, so text must have that many
    // readable. ("abcdef", 3) gives "abc"; a negative length or a null text gives an empty string.
    CString(const char* text, int length) : m_text(text ? std::string(text, static_cast<std::size_t>(length < 0 ? 0 : length)) : std::string()) {}
    CString(char ch, int repeat = 1) : m_text(static_cast<std::size_t>(repeat < 0 ? 0 : repeat), ch) {}
    CString(const std::string& text) : m_text(text) {}
    CString(std::string&& text) : m_text(std::move(text)) {}

    // The pointer belongs to this string: it dies with the object, and a later change to the text
    // can invalidate it. Copy the text if it must outlive either.
    operator LPCSTR() const { return m_text.c_str(); }
    LPCSTR GetString() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }

    // Counts bytes, not characters, so a multi-byte character adds more than one.
    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    // at() checks the range: an index equal to the length throws std::out_of_range, and so does a
    // negative one, which becomes a huge value in the cast.
    char GetAt(int index) const { return m_text.at(static_cast<std::size_t>(index)); }
    char operator[](int index) const { return GetAt(index); }

    CString& operator=(const char* text)
    {
        m_text = text ? text : "";
        return *this;
    }
    CString& operator+=(const CString& other)
    {
        m_text += other.m_text;
        return *this;
    }
    CString& operator+=(const char* text)
    {
        if (text)
            m_text += text;
        return *this;
    }
    CString& operator+=(char ch)
    {
        m_text += ch;
        return *this;
    }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.m_text + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_text); }
    friend CString operator+(const CString& a, char b) { return CString(a.m_text + b); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    // A null b equals an empty string, matching how the constructor treats null.
    friend bool operator==(const CString& a, const char* b) { return a.m_text == (b ? b : ""); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    // Orders by byte value and case-sensitively, so "B" sorts before "a".
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }

    int Compare(const char* other) const { return m_text.compare(other ? other : ""); }

    // Positions are 0-based; -1 means not found, as in the original.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    int Delete(int index, int count = 1);
    int Replace(const char* oldText, const char* newText);
    int Replace(char oldCh, char newCh);
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim() { return TrimLeft().TrimRight(); }
    CString& MakeLower();

    void Format(const char* format, ...);

    // Direct buffer access for C APIs: GetBuffer gives at least minLength + 1
    // writable bytes; ReleaseBuffer(-1) takes the text up to its first NUL.
    char* GetBuffer(int minLength = 0);
    void ReleaseBuffer(int newLength = -1);

private:
    std::string m_text;
};
