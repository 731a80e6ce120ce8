#pragma once

namespace whiskerly {

// An overload set of lambdas, for std::visit.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

}  // namespace whiskerly
