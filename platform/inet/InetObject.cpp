#include "platform/inet/InetObject.h"

namespace platform::inet {

InetObject::InetObject(InetKind kind, std::shared_ptr<InetObject> parent, DWORD_PTR context)
    : m_kind(kind), m_parent(std::move(parent)),
      // A new handle starts with its parent's callback, as in the original.
      m_sink(std::make_shared<StatusSink>(context, m_parent ? m_parent->Sink().Callback() : nullptr))
{
}

bool InetObject::Decoding() const
{
    int own = m_decoding.load();
    if (own >= 0)
        return own == 1;
    return m_parent ? m_parent->Decoding() : false;
}

} // namespace platform::inet
