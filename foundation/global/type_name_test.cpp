/*
 * Compares TypeName with literal dotted names, through both the template and the std::type_info
 * overload. The sample types cover a builtin, a nested struct and a template argument.
 */
#include "foundation/global/type_name.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/global/singleton.h"

namespace Mirelo::Testing::Names {
struct Outer {
    struct Inner {};
};
class Managed : public Singleton<Managed> {};
}  // namespace Mirelo::Testing::Names

namespace {

TEST(TypeName, WritesNamespacesAndNestingWithDots) {
    using namespace Mirelo::Testing::Names;
    EXPECT_EQ(TypeName<int>(), "int");
    EXPECT_EQ(TypeName<Outer>(), "Mirelo.Testing.Names.Outer");
    EXPECT_EQ(TypeName<Outer::Inner>(), "Mirelo.Testing.Names.Outer.Inner");
    // Singleton sits in the global namespace and gets no prefix, while the "::" inside its
    // template argument is rewritten too.
    EXPECT_EQ(TypeName<Singleton<Managed>>(), "Singleton<Mirelo.Testing.Names.Managed>");
    EXPECT_EQ(TypeName(typeid(Managed)), "Mirelo.Testing.Names.Managed");
}

}  // namespace
