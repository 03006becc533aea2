// The streaming XML tree the compiler reads every project file with; the
// whole tree is walked as the readers walk it.

#include "app/xml_tree.h"
#include "fuzz_support.h"
#include "fuzz_target.h"

namespace {

void walk(const gw::XmlElement &element)
{
    for (gw::XmlElement e = element; !e.isNull(); e = e.nextSiblingElement()) {
        e.attribute(u"ID");
        e.ownText();
        walk(e.firstChildElement());
    }
}

} // namespace

GW_FUZZ_TARGET(xml_tree)
{
    gw::XmlTree tree;
    if (tree.parse(gw::fuzz::bytesOf(data, size))) {
        walk(tree.documentElement());
        tree.documentElement().text();
    }
    return 0;
}
