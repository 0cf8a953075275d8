#pragma once

#include <mutex>

// A value shared between a worker thread and the user-interface thread, guarded by the
// holder's own lock and always read and written whole. No access holds two holders'
// locks at once, so no lock order is needed.
template<typename T>
class TLockedProp {
public:
    TLockedProp() = default;
    explicit TLockedProp(T value)
        : FMyProp(value)
    {
    }
    TLockedProp(const TLockedProp &) = delete;
    TLockedProp &operator=(const TLockedProp &) = delete;

    T GetValue() const
    {
        std::lock_guard lock(m_lock);
        return FMyProp;
    }
    void SetValue(T value)
    {
        std::lock_guard lock(m_lock);
        FMyProp = value;
    }

private:
    mutable std::mutex m_lock;
    T FMyProp {};
};

// A holder that does not exist (not yet made, or already freed) reads as the default
// value (0, false) and ignores writes.
template<typename T>
T LockedValue(const TLockedProp<T> *holder)
{
    return holder ? holder->GetValue() : T {};
}

template<typename T>
void SetLockedValue(TLockedProp<T> *holder, T value)
{
    if (holder)
        holder->SetValue(value);
}
