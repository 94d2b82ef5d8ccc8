
aaa
* end
