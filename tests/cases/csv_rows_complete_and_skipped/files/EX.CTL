* the page header: no fields, no row
2

5
aaaaa nnnn aaaaa MMMDDDYY
* the footer

* end
