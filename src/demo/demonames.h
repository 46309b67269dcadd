#pragma once
// Names and addresses for the sample chapter's people. The towns are real
// places of one valley; the streets, phone numbers (555-01xx) and mail
// addresses (example.org) are made up.

#include "demo/demorandom.h"

#include <QString>
#include <set>

namespace qf::demo {

struct Person {
    QString prefix, first, last, suffix, gender;
    QString address, city, state, zip, phone, email;
    QString whole() const {
        return first + " " + last + (suffix.isEmpty() ? QString() : " " + suffix);
    }
};

enum class NameSpace { MembersAndApplicants, Contacts, Friends };

class Names {
public:
    // A person whose full name is not yet used in that space.
    Person person(Random& r, NameSpace space);
    // Street address, town and phone of a person or business.
    void address(Random& r, Person& p);

private:
    std::set<QString> m_used[3];
};

} // namespace qf::demo
