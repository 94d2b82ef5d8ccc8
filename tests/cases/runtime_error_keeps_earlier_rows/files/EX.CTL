3
aaa MM
* end
