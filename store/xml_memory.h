// Memory for the XML documents: pugixml's allocations are served from large regions that
// the kernel may back with huge pages, so loading a customer file of tens of megabytes
// costs a few hundred page faults instead of tens of thousands (each one slow on a
// virtual machine). Plain C++; one event-loop thread.
#pragma once

// Routes pugixml's allocations through the region allocator. Idempotent; call before the
// first document is created.
void UseHugePageXmlMemory();
