// A sub-record that the island record indexes under an int key.
#pragma once

namespace Mirelo::SaveSystem {

class IIndexable {
  public:
    virtual ~IIndexable() = default;
    virtual int GetIndexKey() const = 0;

  protected:
    IIndexable() = default;
    IIndexable(const IIndexable&) = default;
    IIndexable& operator=(const IIndexable&) = default;
};

}  // namespace Mirelo::SaveSystem
