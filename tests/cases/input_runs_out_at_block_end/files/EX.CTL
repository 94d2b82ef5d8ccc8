2
aaa
1
aaa
* end
