// The objects behind HINTERNET values: session, connection and request share
// this base, which carries the kind, the status sink and the options that a
// handle may set for itself or inherit from its parent.
#pragma once

#include "platform/inet/StatusSink.h"

#include <atomic>
#include <memory>
#include <optional>

namespace platform::inet {

enum class InetKind { Session, Connection, Request };

class InetObject {
public:
    InetObject(InetKind kind, std::shared_ptr<InetObject> parent, DWORD_PTR context);
    virtual ~InetObject() = default;
    InetObject(const InetObject&) = delete;
    InetObject& operator=(const InetObject&) = delete;

    InetKind Kind() const { return m_kind; }
    StatusSink& Sink() { return *m_sink; }
    const StatusSink& Sink() const { return *m_sink; }
    const std::shared_ptr<StatusSink>& SharedSink() const { return m_sink; }

    void SetDecoding(bool on) { m_decoding = on ? 1 : 0; }
    // The handle's own choice, else its parent's; off when nobody chose.
    bool Decoding() const;

    // Called once when the handle is closed; a request aborts its transfer.
    virtual void Close() {}

private:
    InetKind m_kind;
    std::shared_ptr<InetObject> m_parent;
    std::shared_ptr<StatusSink> m_sink;
    std::atomic<int> m_decoding{-1};
};

} // namespace platform::inet
