// A sub-record that takes another sub-record's values (which ones, each type says).
#pragma once

namespace Mirelo::SaveSystem {

template <class T>
class IUpdatable {
  public:
    virtual ~IUpdatable() = default;
    virtual void Update(const T& value) = 0;

  protected:
    IUpdatable() = default;
    IUpdatable(const IUpdatable&) = default;
    IUpdatable& operator=(const IUpdatable&) = default;
};

}  // namespace Mirelo::SaveSystem
