// The record interfaces of the save system: a record stored under a 64-bit key
// (IPersistentData) and a whole saved record that can take another record's
// saved fields (IEntity).
#pragma once

#include <cstdint>

namespace Mirelo::SaveSystem {

class IPersistentData {
  public:
    virtual ~IPersistentData() = default;
    // Names the record's file.
    virtual int64_t saveKey() const = 0;
    // Rebuilds the in-memory lookups from the saved fields; runs after every load.
    virtual void BuildIndex() = 0;

  protected:
    IPersistentData() = default;
    IPersistentData(const IPersistentData&) = default;
    IPersistentData& operator=(const IPersistentData&) = default;
};

template <class T>
class IEntity : public IPersistentData {
  public:
    // Copies the saved fields of `value` into this record; never rebuilds the
    // indices. Non-const: a record type may correct the incoming record too.
    virtual void Update(T& value) = 0;

  protected:
    IEntity() = default;
    IEntity(const IEntity&) = default;
    IEntity& operator=(const IEntity&) = default;
};

}  // namespace Mirelo::SaveSystem
