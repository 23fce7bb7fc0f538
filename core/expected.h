#pragma once

#include <utility>
#include <variant>

// A value or the error that prevented it. Errors are values here: nothing
// crosses a module boundary as an exception.
template <typename T, typename E>
class Expected {
public:
    Expected(T value) : m_content(std::in_place_index<0>, std::move(value)) {}
    Expected(E error) : m_content(std::in_place_index<1>, std::move(error)) {}

    [[nodiscard]] bool HasValue() const { return m_content.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    [[nodiscard]] T &Value() & { return std::get<0>(m_content); }
    [[nodiscard]] const T &Value() const & { return std::get<0>(m_content); }
    [[nodiscard]] T &&Value() && { return std::get<0>(std::move(m_content)); }
    [[nodiscard]] const E &Error() const { return std::get<1>(m_content); }

private:
    std::variant<T, E> m_content;
};
